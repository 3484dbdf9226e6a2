/*
 * Steps through cells computed on demand and counts the cells of a rectangle within the limits of
 * an int.
 */
#include "simbuild/cells.h"

#include <limits>

#include "engine/base/error.h"
#include "engine/base/format.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

CellSequence::Iterator& CellSequence::Iterator::operator++() {
  // At the end this does nothing; calling the successor with none would start the sequence over.
  if (cell_) cell_ = next_(cell_);
  return *this;
}

void CellSequence::Iterator::Reset() {
  throw Error(ErrorKind::NotSupported, "a running enumeration of cells cannot be reset");
}

int CheckedCellCount(long long width, long long height) {
  if (width <= 0 || height <= 0) return 0;
  // Divides so that the check itself cannot overflow.
  if (width > std::numeric_limits<int>::max() / height) {
    throw Error(ErrorKind::OutOfRange, Format("{0} by {1} cells are too many", width, height));
  }
  return static_cast<int>(width * height);
}

}  // namespace Zelt::SimBuildSystemV2
