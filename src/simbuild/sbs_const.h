#pragma once

namespace Zelt::SimBuildSystemV2::SBSConst {

/// Stack layer L owns the sorting orders from L times this up to the next layer's.
inline constexpr int LAYER_STRIDE = 200;

// For the gameplay code.
inline constexpr int CELL_SUBDIV = 2;
inline constexpr int ROT_ANCHOR_CELLS = 1;
inline constexpr int ROT_ANCHOR_R = 0;
inline constexpr int TERRAIN_TO_ROOT = 4;
inline constexpr int TERRAIN_SHIFT = 2;

inline constexpr const char* kEntitySortingLayer = "SBS_Entity";
inline constexpr const char* kTopSortingLayer = "SBSTop";

// The bands within a stack layer.
inline constexpr int kDecoOrder = 100;
inline constexpr int kEntityRootOrder = 102;
inline constexpr int kFirstCoverOrder = 110;

/// The sorting order at `offset` within a stack layer; it stops at the ends of the 32-bit range.
int OrderInLayer(int stackLayer, int offset);

/// How far a character's feet sit below a seat end. Needs the settings.
float CharFootYOffset();

}  // namespace Zelt::SimBuildSystemV2::SBSConst
