#pragma once

#include <string_view>

namespace Quarn::GameFramework {

class VerUtil {
 public:
  /// Compares dotted versions segment by segment, and answers -1, 0 or 1. A segment that is
  /// missing or not a number counts 0.
  static int CompareAppVer(std::string_view a, std::string_view b);
};

}  // namespace Quarn::GameFramework
