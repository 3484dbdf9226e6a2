/*
 * Splits two versions at their dots and lets the first differing number decide.
 */
#include "assets/ver_util.h"

#include <algorithm>

#include "engine/base/text.h"

namespace Quarn::GameFramework {
namespace {

int SegmentAt(const std::vector<std::string>& segments, std::size_t position) {
  return position < segments.size() ? Engine::ParseInt(segments[position]).value_or(0) : 0;
}

}  // namespace

int VerUtil::CompareAppVer(std::string_view a, std::string_view b) {
  const std::vector<std::string> segmentsOfA = Engine::Split(a, '.');
  const std::vector<std::string> segmentsOfB = Engine::Split(b, '.');
  // Runs to the longer version's end, with 0 for absent segments: "1.2" equals "1.2.0", and "1.10"
  // is above "1.9" because 10 and 9 compare as numbers.
  for (std::size_t i = 0; i < std::max(segmentsOfA.size(), segmentsOfB.size()); ++i) {
    const int ofA = SegmentAt(segmentsOfA, i);
    const int ofB = SegmentAt(segmentsOfB, i);
    if (ofA != ofB) return ofA < ofB ? -1 : 1;
  }
  return 0;
}

}  // namespace Quarn::GameFramework
