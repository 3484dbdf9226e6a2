/*
 * Works out the places of equal cells by arithmetic alone, with nothing stored for each item. An
 * index gives a line and a column; the base view asks for the range in sight and has each holder
 * placed.
 */
#include "engine/canvas/scroll/recycling_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace Engine {

void GridParams::Describe(Fields<GridParams>& fields) {
  fields.Add("cellTemplate", &GridParams::cellTemplate);
  fields.Add("cellSize", &GridParams::cellSize);
  fields.Add("spacing", &GridParams::spacing);
}

void RecyclingGrid::Describe(Fields<RecyclingGrid>& fields) {
  fields.Include<ScrollView>();
  fields.Add("params", &RecyclingGrid::params);
}

double RecyclingGrid::ContentLength() const {
  // The last line counts without the spacing after it.
  return ItemCount() == 0 ? 0 : StartOf(ItemCount() - 1) + params.cellSize[direction];
}

double RecyclingGrid::StartOf(int index) const {
  const int line = index / CellsPerLine();
  return static_cast<double>(line) * Stride(direction);
}

RecyclingView::IndexRange RecyclingGrid::ItemsBetween(double from, double to) const {
  const double firstLine = std::floor(from / Stride(direction));
  const double lastLine = std::floor(to / Stride(direction));
  return {FloorToInt(firstLine * CellsPerLine()), FloorToInt((lastLine + 1) * CellsPerLine())};
}

void RecyclingGrid::Place(const ItemHolder& holder) const {
  const Axis across = Across(direction);
  // A panel of 350 with cells of 100 and spacing 10 has room 360 for 3 strides of 110, which
  // leaves a margin of 15 on each side.
  const float margin = (LineRoom() - static_cast<float>(CellsPerLine()) * Stride(across)) / 2;
  const auto column = static_cast<float>(holder.index % CellsPerLine());
  // Subtracted as doubles, so that items far down a long grid keep their precision.
  const auto start = static_cast<float>(StartOf(holder.index) - Offset());
  holder.root->SetSpan(across, margin + column * Stride(across), params.cellSize[across]);
  holder.root->SetSpan(direction, start, params.cellSize[direction]);
}

float RecyclingGrid::Stride(Axis axis) const {
  // The minimum keeps the divisions by a stride away from zero.
  return std::max(1.0F, (params.cellSize + params.spacing)[axis]);
}

float RecyclingGrid::LineRoom() const {
  return (content->Size() + params.spacing)[Across(direction)];
}

int RecyclingGrid::CellsPerLine() const {
  // At least one, even in a panel narrower than a cell, since indices are divided by it.
  return std::max(1, FloorToInt(LineRoom() / Stride(Across(direction))));
}

}  // namespace Engine
