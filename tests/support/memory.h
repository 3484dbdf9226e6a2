#pragma once

#include <cstdint>
#include <functional>

namespace Testing {

/// How far the resident memory of this process rises, at its peak, above where it was when
/// `action` began. The kernel's record of the peak starts again for it, so that an earlier and
/// higher peak hides nothing.
std::int64_t PeakGrowth(const std::function<void()>& action);

}  // namespace Testing
