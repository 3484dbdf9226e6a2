/*
 * Keeps item lengths beside a tree of partial sums, which SetLength updates and the two searches
 * read.
 */
#include "engine/canvas/scroll/item_spans.h"

#include <bit>
#include <utility>

#include "engine/base/error.h"

namespace Engine {
namespace {

// For 12, binary 1100, this is 4.
int LowestBit(int number) { return number & -number; }

}  // namespace

ItemSpans::ItemSpans(int count, float length) : lengths_(count, length), sums_(count + 1UL) {
  for (int n = 1; n <= count; ++n) sums_[n] = static_cast<double>(length) * LowestBit(n);
}

float ItemSpans::LengthOf(int index) const { return At(lengths_, index); }

void ItemSpans::SetLength(int index, float length) {
  const double growth = static_cast<double>(length) - std::exchange(At(lengths_, index), length);
  // Visits just the sums that contain the item: for index 4 among eight items, entries 5, 6 and 8.
  for (int n = index + 1; n < std::ssize(sums_); n += LowestBit(n)) sums_[n] += growth;
}

double ItemSpans::StartOf(int index) const {
  double start = 0;
  // The start of item 7 is entry 7 plus entry 6 plus entry 4.
  for (int n = index; n != 0; n -= LowestBit(n)) start += At(sums_, n);
  return start;
}

int ItemSpans::IndexAt(double position) const {
  std::size_t passed = 0;
  // Takes the largest strides that still fit. With four lengths of 10 and position 25, entry 4
  // (40) is too much, entry 2 (20) is passed and leaves 5, and entry 3 (10) is too much: item 2.
  for (std::size_t stride = std::bit_floor(lengths_.size()); stride > 0; stride /= 2) {
    if (passed + stride >= sums_.size() || sums_[passed + stride] > position) continue;
    passed += stride;
    position -= sums_[passed];
  }
  return static_cast<int>(passed);
}

}  // namespace Engine
