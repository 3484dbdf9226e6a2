// quarn-content-worker: does for the publisher the work that a library cannot stop once it has
// begun, in a process that the publisher starts within limits and can stop.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "content/worker.h"
#include "engine/base/error.h"
#include "engine/base/format.h"

int main(int argc, char** argv) {
  using namespace Quarn::Content;
  if (argc < 2 || isatty(STDIN_FILENO)) {
    std::cerr << "quarn-content-worker is started by quarn-content, not by hand\n";
    return 2;
  }
  const std::string name = argv[1];
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  const auto jobs = WorkerJobs();
  const auto job =
      std::ranges::find_if(jobs, [&](const WorkerJob& each) { return each.name == name; });
  if (job == jobs.end()) {
    std::cerr << "quarn-content-worker: no job \"" << name << "\"\n";
    return 2;
  }
  try {
    return job->run(arguments);
  } catch (const std::bad_alloc&) {
    rlimit memory{};
    getrlimit(RLIMIT_AS, &memory);
    std::cerr << (memory.rlim_cur == RLIM_INFINITY
                      ? std::string("it needs more memory than there is")
                      : Engine::Format("it needs more than the {0} MiB that it may use",
                                       memory.rlim_cur >> 20))
              << '\n';
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  }
  return 1;
}
