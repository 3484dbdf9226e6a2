#pragma once

#include <string>
#include <vector>

namespace Testing {

/// The test module's image with its shared object cut or damaged, each in a way that the system's
/// loader would not report, and the problem that refuses it.
struct DamagedModule {
  std::string name;
  std::string image;
  std::string problem;
};

/// Each of them agrees with its header, so that only a look at the shared object refuses it.
std::vector<DamagedModule> DamagedModules();

}  // namespace Testing
