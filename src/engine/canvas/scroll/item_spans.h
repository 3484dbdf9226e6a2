#pragma once

#include <vector>

namespace Engine {

/// Where each item of a row begins, when any of them can change its length. Every operation but
/// the construction takes logarithmic time.
class ItemSpans {
 public:
  ItemSpans() = default;
  ItemSpans(int count, float length);

  float LengthOf(int index) const;
  void SetLength(int index, float length);
  /// The count as the index answers the end of the last item.
  double StartOf(int index) const;
  /// The item that covers `position`; 0 before the first, and the count beyond the last.
  int IndexAt(double position) const;

 private:
  std::vector<float> lengths_;
  /// A binary indexed tree: entry n sums the last `n & -n` of the first n lengths.
  std::vector<double> sums_{0};
};

}  // namespace Engine
