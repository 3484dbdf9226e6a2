/*
 * Turns the furniture nodes of a behaviour graph into calls on `BehaviorBridge`. At its start a
 * node reads its fields from the blackboard, puts a default in place of any that has no value, and
 * passes them on with the entity id; the handler's status becomes the node's own. Animations and
 * moves can last, so their nodes ask the bridge again on update. The two animation nodes keep the
 * arguments of their start for this, while the move node reads its fields again.
 */
#include "playables/fur_playable_nodes.h"

#include "playables/behavior_bridge.h"

namespace r417::GameCore {
namespace {

using Engine::NodeStatus;

// Const, so the nodes can invoke handlers but not replace them.
const BehaviorBridge& Bridge() { return BehaviorBridge::Instance(); }

// Packs two switches into one flag: front and not left is FrontR, neither is BackR.
CharTurnFlag TurnFlagOf(bool front, bool left) {
  if (front) return left ? CharTurnFlag::FrontL : CharTurnFlag::FrontR;
  return left ? CharTurnFlag::BackL : CharTurnFlag::BackR;
}

}  // namespace

// The field that the nodes share. Each node's own `Describe` takes it over through `Include`.
void FurPlayableAction::Describe(Engine::Fields<FurPlayableAction>& fields) {
  fields.Add("FurEntityInsId", &FurPlayableAction::FurEntityInsId);
}

// The bracketed name in the story is one that `Describe` adds, so a renamed field has to change in
// both places. The same goes for the other nodes' stories.
ENGINE_REGISTER_NODE(FurPlayableStartAction, .displayName = "FurPlayableStartAction",
                     .story = "角色#[CharIndex] 初始化", .category = "Quarn",
                     .id = "258daa42874bc267fda0373faacdff42");

void FurPlayableStartAction::Describe(Engine::Fields<FurPlayableStartAction>& fields) {
  fields.Include<FurPlayableAction>();
  fields.Add("CharIndex", &FurPlayableStartAction::CharIndex);
  fields.Add("InitialFront", &FurPlayableStartAction::InitialFront);
  fields.Add("InitialLeft", &FurPlayableStartAction::InitialLeft);
  fields.Add("InitialSortingOrder", &FurPlayableStartAction::InitialSortingOrder);
  fields.Add("InitialParentIndex", &FurPlayableStartAction::InitialParentIndex);
}

// With neither direction field set, the character starts as BackR, not as the FrontR that the
// argument struct has by default. An unset parent index means the slot's first anchor.
NodeStatus FurPlayableStartAction::OnStart() {
  FurPlayableStartActionArgs args{.FurEntityInsId = EntityId(),
                                  .CharIndex = Read(CharIndex).value_or(0),
                                  .InitialTurnFlag = TurnFlagOf(Read(InitialFront).value_or(false),
                                                                Read(InitialLeft).value_or(false)),
                                  .InitialSortingOrder = Read(InitialSortingOrder).value_or(0),
                                  .InitialParentIndex = Read(InitialParentIndex).value_or(0)};
  return Bridge().InvokeFurPlayableStartAction(args);
}

ENGINE_REGISTER_NODE(FurPlayablePlayCharAnimationAction,
                     .displayName = "FurPlayablePlayCharAnimationAction",
                     .story = " 角色#[CharIndex] 动画 描述:[Desc]", .category = "Quarn",
                     .id = "af0f2f726310ca68ec8ce3b5793ce724");

// `Desc` stays in the graph: `OnStart` does not pass it to the handler.
void FurPlayablePlayCharAnimationAction::Describe(
    Engine::Fields<FurPlayablePlayCharAnimationAction>& fields) {
  fields.Include<FurPlayableAction>();
  fields.Add("CharIndex", &FurPlayablePlayCharAnimationAction::CharIndex);
  fields.Add("AnimationName", &FurPlayablePlayCharAnimationAction::AnimationName);
  fields.Add("EmoName", &FurPlayablePlayCharAnimationAction::EmoName);
  fields.Add("FurAnimationName", &FurPlayablePlayCharAnimationAction::FurAnimationName);
  fields.Add("Front", &FurPlayablePlayCharAnimationAction::Front);
  fields.Add("Flip", &FurPlayablePlayCharAnimationAction::Flip);
  fields.Add("LoopCountMin", &FurPlayablePlayCharAnimationAction::LoopCountMin);
  fields.Add("LoopCountMax", &FurPlayablePlayCharAnimationAction::LoopCountMax);
  fields.Add("EnableMove", &FurPlayablePlayCharAnimationAction::EnableMove);
  fields.Add("MoveToPosIndex", &FurPlayablePlayCharAnimationAction::MoveToPosIndex);
  fields.Add("Desc", &FurPlayablePlayCharAnimationAction::Desc);
}

// Builds new arguments on every start and keeps them for `OnUpdate`, so a blackboard value that
// changes during the animation has no effect until the next start. Unlike the start node, this one
// faces front when nothing is set, which gives FrontR.
NodeStatus FurPlayablePlayCharAnimationAction::OnStart() {
  // Designated initialisers must follow the order in which the struct declares its members, so
  // moving a member there means moving its line here.
  args = std::make_unique<FurPlayablePlayCharAnimationActionArgs>(
      FurPlayablePlayCharAnimationActionArgs{
          .FurEntityInsId = EntityId(),
          .CharIndex = Read(CharIndex).value_or(0),
          .TurnFlag = TurnFlagOf(Read(Front).value_or(true), Read(Flip).value_or(false)),
          .AnimationName = Read(AnimationName).value_or(""),
          .LoopCountMin = Read(LoopCountMin).value_or(1),
          .LoopCountMax = Read(LoopCountMax).value_or(0),
          .EmoName = Read(EmoName).value_or(""),
          .EnableMove = Read(EnableMove).value_or(false),
          .MoveToPosIndex = Read(MoveToPosIndex).value_or(0),
          .FurAnimationName = Read(FurAnimationName).value_or("")});
  return Bridge().InvokeFurPlayablePlayCharAnimationActionStart(*args);
}

// Relies on `OnStart` having filled `args`. In a preview the handler answers Running until the end
// time that was stored at the start.
NodeStatus FurPlayablePlayCharAnimationAction::OnUpdate() {
  return Bridge().InvokeFurPlayablePlayCharAnimationActionUpdate(*args);
}

ENGINE_REGISTER_NODE(FurPlayablePlayFurAnimationAction,
                     .displayName = "FurPlayablePlayFurAnimationAction",
                     .story = " 家具动画:[AnimationName] 循环:[LoopCount] 描述:[Desc]",
                     .category = "Quarn", .id = "9f3b7c2a1e4d48a6b5c0d9e8f7a61b23");

void FurPlayablePlayFurAnimationAction::Describe(
    Engine::Fields<FurPlayablePlayFurAnimationAction>& fields) {
  fields.Include<FurPlayableAction>();
  fields.Add("AnimationName", &FurPlayablePlayFurAnimationAction::AnimationName);
  fields.Add("LoopCount", &FurPlayablePlayFurAnimationAction::LoopCount);
  fields.Add("Desc", &FurPlayablePlayFurAnimationAction::Desc);
}

// The values go in by position: entity id, animation name, loop count. The first and last are both
// ints, so swapping those members in the struct would still compile and mix them up. The count
// defaults to 1.
NodeStatus FurPlayablePlayFurAnimationAction::OnStart() {
  args = std::make_unique<FurPlayablePlayFurAnimationActionArgs>(
      EntityId(), Read(AnimationName).value_or(""), Read(LoopCount).value_or(1));
  return Bridge().InvokeFurPlayablePlayFurAnimationActionStart(*args);
}

// Passes the arguments from the start again, so the handler sees the same name and count
// throughout.
NodeStatus FurPlayablePlayFurAnimationAction::OnUpdate() {
  return Bridge().InvokeFurPlayablePlayFurAnimationActionUpdate(*args);
}

ENGINE_REGISTER_NODE(FurPlayableCharMoveAction, .displayName = "FurPlayableCharMoveAction",
                     .story = "角色#[CharIndex] 移动到#[MoveToPosIndex] 速度[MoveSpeed]",
                     .category = "Quarn", .id = "4a33b726c8afd4e0b7b77d149b939ec1");

void FurPlayableCharMoveAction::Describe(Engine::Fields<FurPlayableCharMoveAction>& fields) {
  fields.Include<FurPlayableAction>();
  fields.Add("CharIndex", &FurPlayableCharMoveAction::CharIndex);
  fields.Add("MoveToPosIndex", &FurPlayableCharMoveAction::MoveToPosIndex);
  fields.Add("MoveSpeed", &FurPlayableCharMoveAction::MoveSpeed);
  fields.Add("Desc", &FurPlayableCharMoveAction::Desc);
}

// An unset target is index 0, the first move point; in a preview a negative one sends the
// character to its seat. An unset speed goes out as 0, and the preview's handler makes 1 of it.
NodeStatus FurPlayableCharMoveAction::OnStart() {
  return Bridge().InvokeFurPlayableCharMoveActionStart(EntityId(), Read(CharIndex).value_or(0),
                                                       Read(MoveToPosIndex).value_or(0),
                                                       Read(MoveSpeed).value_or(0));
}

// Sends only the ids, so the handler has to keep the move itself. `CharIndex` is read anew, so
// changing it during a move makes the node ask about another character.
NodeStatus FurPlayableCharMoveAction::OnUpdate() {
  return Bridge().InvokeFurPlayableCharMoveActionUpdate(EntityId(), Read(CharIndex).value_or(0));
}

ENGINE_REGISTER_NODE(FurPlayableCharSetSortingOrderAction,
                     .displayName = "FurPlayableCharSetSortingOrderAction",
                     .story = "角色#[CharIndex] 显示排序[SortingOrder]", .category = "Quarn",
                     .id = "cca9e8f921ecec3ac5d432bc077b659d");

void FurPlayableCharSetSortingOrderAction::Describe(
    Engine::Fields<FurPlayableCharSetSortingOrderAction>& fields) {
  fields.Include<FurPlayableAction>();
  fields.Add("CharIndex", &FurPlayableCharSetSortingOrderAction::CharIndex);
  fields.Add("SortingOrder", &FurPlayableCharSetSortingOrderAction::SortingOrder);
  fields.Add("Desc", &FurPlayableCharSetSortingOrderAction::Desc);
}

// An unset order is sent as 0, which replaces the order given by the start node.
NodeStatus FurPlayableCharSetSortingOrderAction::OnStart() {
  return Bridge().InvokeFurPlayableCharSetSortingOrderActionStart(
      EntityId(), Read(CharIndex).value_or(0), Read(SortingOrder).value_or(0));
}

ENGINE_REGISTER_NODE(FurPlayableCharFollowBoneAction,
                     .displayName = "FurPlayableCharFollowBoneAction",
                     .story = "角色#[CharIndex] 跟随家具骨骼[BoneName]", .category = "Quarn",
                     .id = "49d014f9793041bc9f098dd929455188");

void FurPlayableCharFollowBoneAction::Describe(
    Engine::Fields<FurPlayableCharFollowBoneAction>& fields) {
  fields.Include<FurPlayableAction>();
  fields.Add("CharIndex", &FurPlayableCharFollowBoneAction::CharIndex);
  fields.Add("BoneName", &FurPlayableCharFollowBoneAction::BoneName);
  fields.Add("Desc", &FurPlayableCharFollowBoneAction::Desc);
}

// An unset bone name reaches the handler as an empty string.
NodeStatus FurPlayableCharFollowBoneAction::OnStart() {
  return Bridge().InvokeFurPlayableCharFollowBoneActionStart(
      EntityId(), Read(CharIndex).value_or(0), Read(BoneName).value_or(""));
}

ENGINE_REGISTER_NODE(FurPlayablePlayEndAction, .displayName = "FurPlayablePlayEndAction",
                     .story = "播放结束 [Args]", .category = "Quarn",
                     .id = "bd1251df7674c2e49eec8f1e506e531e");

void FurPlayablePlayEndAction::Describe(Engine::Fields<FurPlayablePlayEndAction>& fields) {
  fields.Include<FurPlayableAction>();
  fields.Add("Args", &FurPlayablePlayEndAction::Args);
}

// `Args` carries the outcome. The preview compares it with "succeed" and logs anything else, an
// unset value included, as a failed end, yet it answers Success and ends the run either way.
NodeStatus FurPlayablePlayEndAction::OnStart() {
  return Bridge().InvokeFurPlayablePlayEndAction(EntityId(), Read(Args).value_or(""));
}

ENGINE_REGISTER_NODE(SendMessageAction, .displayName = "SendMessageAction", .story = "aaa",
                     .category = "Quarn", .id = "fe2e65cb270730cc10ebe4080e0b442e");

}  // namespace r417::GameCore
