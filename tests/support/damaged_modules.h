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

/// The test module's image with its dynamic section damaged in ways that pass that look and crash
/// the system's loader, which ends its process by a signal or by an assertion of its own. The
/// problem is what the publisher says of each.
std::vector<DamagedModule> ModulesThatCrashTheLoader();

}  // namespace Testing
