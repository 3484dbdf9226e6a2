#include "simbuild/sorting/topo_scan_job.h"

#include <algorithm>
#include <vector>

namespace Zelt::SimBuildSystemV2 {
namespace {

/// A row being scanned.
struct Frame {
  int row = 0;
  /// The handle whose right edge jumped to this row.
  int trigger = TopoScanJob::kNoHandle;
  /// The handle for which this row has jumped to the next.
  int pending = TopoScanJob::NO_PENDING;
};

/// Ends the top frame, and with it every frame that only waited to hand its own trigger upwards.
void Pop(std::vector<Frame>& frames) {
  do {
    frames.pop_back();
  } while (!frames.empty() && frames.back().pending == frames.back().trigger);
  if (!frames.empty()) frames.back().pending = TopoScanJob::NO_PENDING;
}

}  // namespace

void TopoScanJob::Execute() const {
  std::ranges::fill(Priorities, -1);
  std::ranges::fill(WinnerPriority, NO_PENDING);
  std::ranges::fill(WinnerIndex, -1);

  // A row is only ever scanned from left to right, so its cursor tells which cells are visited.
  std::vector<int> cursors(SizeY);
  std::vector<Frame> frames;
  int priority = 0;
  for (int startRow = 0; startRow < SizeY; ++startRow) {
    frames.push_back({.row = startRow});
    while (!frames.empty()) {
      Frame& frame = frames.back();
      if (cursors[frame.row] == SizeX) {
        Pop(frames);
        continue;
      }
      const int column = cursors[frame.row]++;
      const int index = column + frame.row * SizeX;
      Priorities[index] = priority += kPriorityStep;

      const int handle = Handles[index];
      if (handle == kNoHandle) continue;
      WinnerPriority[handle] = priority;
      WinnerIndex[handle] = index;

      const bool atRightEdge = column + 1 == SizeX || Handles[index + 1] != handle;
      if (!atRightEdge) continue;
      if (frame.row + 1 < SizeY && Handles[index + SizeX] == handle) {
        frame.pending = handle;
        frames.push_back({.row = frame.row + 1, .trigger = handle});
      } else if (frame.trigger == handle) {
        Pop(frames);
      }
    }
  }
}

}  // namespace Zelt::SimBuildSystemV2
