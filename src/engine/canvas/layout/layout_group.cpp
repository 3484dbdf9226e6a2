/*
 * Measures the children of a group and assigns each a start and a size on one axis at a time. A
 * stack adds its members up along its direction and takes the largest across it, then divides the
 * room between minimum, preferred and flexible sizes. A grid derives its columns from its present
 * width, so its width must be set before its height is measured or its cells are placed.
 */
#include "engine/canvas/layout/layout_group.h"

#include <algorithm>

#include "engine/canvas/enabled_components.h"
#include "engine/canvas/layout/layout_element.h"

namespace Engine {
namespace {

LayoutSizes EndToEnd(const std::vector<LayoutSizes>& members, float spacing) {
  // There is one gap fewer than members. An empty list is handled apart, because its unsigned size
  // minus one would wrap round.
  const float gaps = members.empty() ? 0 : spacing * static_cast<float>(members.size() - 1);
  LayoutSizes total{gaps, gaps, 0};
  for (const LayoutSizes& member : members) {
    total.min += member.min;
    total.preferred += member.preferred;
    total.flexible += member.flexible;
  }
  return total;
}

LayoutSizes SideBySide(const std::vector<LayoutSizes>& members) {
  LayoutSizes total{0, 0, 0};
  for (const LayoutSizes& member : members) {
    total.min = std::max(total.min, member.min);
    total.preferred = std::max(total.preferred, member.preferred);
    total.flexible = std::max(total.flexible, member.flexible);
  }
  return total;
}

/// What `member` gets when all, who ask for `total` together, share `room`.
float ShareOf(LayoutSizes member, LayoutSizes total, float room) {
  // Spare room goes out by weight: with 60 to spare and weights of 1 and 3, the members get 15 and
  // 45 on top of their preferred sizes. Without weights it stays unused.
  if (room >= total.preferred) {
    const float weight = total.flexible > 0 ? member.flexible / total.flexible : 0;
    return member.preferred + (room - total.preferred) * weight;
  }
  // Below the total minimum nobody shrinks further, and the members overflow.
  if (room <= total.min) return member.min;
  // Everyone moves the same share of the way. With totals of 40 and 100 and a room of 70, a member
  // between 10 and 30 gets 20. The divisor is above zero, since the room lies strictly between the
  // totals.
  return glm::mix(member.min, member.preferred, (room - total.min) / (total.preferred - total.min));
}

}  // namespace

void LayoutGroup::Describe(Fields<LayoutGroup>& fields) {
  fields.Add("padding", &LayoutGroup::padding_);
  fields.Add("alignment", &LayoutGroup::alignment_);
}

std::vector<Ref<RectTransform>> LayoutGroup::Members() const {
  std::vector<Ref<RectTransform>> members;
  for (const Ref<SceneObject>& child : Owner().Children()) {
    const auto element = EnabledComponent<LayoutElement>(*child);
    if (!child->ActiveSelf() || (element && element->IgnoresLayout())) continue;
    if (const auto rect = child->GetComponent<RectTransform>()) members.push_back(rect);
  }
  return members;
}

float LayoutGroup::Room(Axis axis) const { return (GetRect().Size() - padding_.Total())[axis]; }

float LayoutGroup::AlignedStart(Axis axis, float size) const {
  // Spans run down from the top edge while alignment runs up from the bottom, so the vertical
  // share is turned round.
  const float fromStart = axis == Horizontal ? alignment_.x : 1 - alignment_.y;
  return padding_.Start(axis) + (Room(axis) - size) * fromStart;
}

void StackLayout::Describe(Fields<StackLayout>& fields) {
  fields.Include<LayoutGroup>();
  fields.Add("direction", &StackLayout::direction_);
  fields.Add("spacing", &StackLayout::spacing_);
  fields.Add("controlWidth", &StackLayout::controlWidth_);
  fields.Add("controlHeight", &StackLayout::controlHeight_);
  fields.Add("stretch", &StackLayout::stretch_);
}
ENGINE_REGISTER_TYPE(StackLayout);

LayoutSizes StackLayout::Measure(Axis axis) {
  std::vector<LayoutSizes> sizes;
  for (const auto& member : Members()) sizes.push_back(MeasureMember(*member, axis));
  const LayoutSizes total = axis == direction_ ? EndToEnd(sizes, spacing_) : SideBySide(sizes);
  const float padding = padding_.Total()[axis];
  return {total.min + padding, total.preferred + padding, total.flexible};
}

LayoutSizes StackLayout::MeasureMember(const RectTransform& member, Axis axis) const {
  if (Controls(axis)) return Layout::Measure(member.Owner(), axis);
  // Equal minimum and preferred sizes with no weight make ShareOf return the present size,
  // whatever the room.
  return {member.Size()[axis], member.Size()[axis], 0};
}

void StackLayout::Arrange(Axis axis) {
  if (axis == direction_) {
    ArrangeAlong();
  } else {
    ArrangeAcross();
  }
}

void StackLayout::ArrangeAlong() {
  const std::vector<Ref<RectTransform>> members = Members();
  std::vector<LayoutSizes> sizes;
  sizes.reserve(members.size());
  for (const auto& member : members) sizes.push_back(MeasureMember(*member, direction_));
  const LayoutSizes total = EndToEnd(sizes, spacing_);
  const float room = Room(direction_);

  // The whole row is treated as one member to find its extent. With any flexible weight it fills
  // the room and alignment has nothing left to shift.
  float start = AlignedStart(direction_, ShareOf(total, total, room));
  for (std::size_t i = 0; i < members.size(); ++i) {
    const float size = ShareOf(sizes[i], total, room);
    members[i]->SetSpan(direction_, start, size);
    start += size + spacing_;
  }
}

void StackLayout::ArrangeAcross() {
  const Axis axis = Across(direction_);
  for (const auto& member : Members()) {
    LayoutSizes sizes = MeasureMember(*member, axis);
    // As the only claimant on this axis, a member with a weight takes all the spare room. One
    // whose minimum exceeds the room still keeps that minimum.
    if (stretch_ && Controls(axis)) sizes.flexible = 1;
    const float size = ShareOf(sizes, sizes, Room(axis));
    member->SetSpan(axis, AlignedStart(axis, size), size);
  }
}

void GridLayout::Describe(Fields<GridLayout>& fields) {
  fields.Include<LayoutGroup>();
  fields.Add("cellSize", &GridLayout::cellSize_);
  fields.Add("spacing", &GridLayout::spacing_);
}
ENGINE_REGISTER_TYPE(GridLayout);

LayoutSizes GridLayout::Measure(Axis axis) {
  const int cells = static_cast<int>(Members().size());
  const float padding = padding_.Total()[axis];
  // The least width is one column and the preferred width a single row of all cells. Neither
  // depends on the present width, unlike the height below.
  if (axis == Horizontal) return {Length(axis, 1) + padding, Length(axis, cells) + padding, 0};
  const float height = Length(axis, Shape(cells).y) + padding;
  return {height, height, 0};
}

void GridLayout::Arrange(Axis axis) {
  const std::vector<Ref<RectTransform>> members = Members();
  const Vec2i shape = Shape(static_cast<int>(members.size()));
  const float start = AlignedStart(axis, Length(axis, shape[axis]));
  for (int i = 0; i < std::ssize(members); ++i) {
    // Cells fill row by row: with 3 columns, index 4 lands in column 1 of row 1.
    const Vec2 cell(i % shape.x, i / shape.x);
    members[i]->SetSpan(axis, start + (cell * (cellSize_ + spacing_))[axis], cellSize_[axis]);
  }
}

Vec2i GridLayout::Shape(int cells) const {
  constexpr float kRoundingSlack = 0.01F;
  // The last column needs no gap after it, so one spacing is added to the room. Cells of 100 with
  // gaps of 10 fit three times into 320, and the slack keeps that so at 319.995.
  const int fitting =
      FloorToInt((Room(Horizontal) + spacing_.x + kRoundingSlack) / (cellSize_.x + spacing_.x));
  // At least one column remains even for an empty or too narrow grid, which keeps the divisions by
  // the column count valid.
  const int columns = std::max(1, std::min(fitting, cells));
  // Rounds up: 7 cells in 3 columns need 3 rows, and no cells need none.
  return {columns, (cells + columns - 1) / columns};
}

float GridLayout::Length(Axis axis, int cells) const {
  // No cells would give minus one spacing, hence the floor at zero.
  return std::max(0.0F, static_cast<float>(cells) * (cellSize_ + spacing_)[axis] - spacing_[axis]);
}

}  // namespace Engine
