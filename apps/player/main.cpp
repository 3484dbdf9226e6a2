/*
 * Starts the player from the command line: main parses the options, and Play builds the Player,
 * opens the log and runs the scene. An exception that reaches main is printed on standard error
 * and becomes a failing exit code.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "boot/game_loop_runner.h"
#include "boot/services/log.h"
#include "boot/services/log_mgr.h"
#include "engine/base/scope_guard.h"
#include "engine/host/player.h"
#include "engine/scene/scene.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

void DeclareOptions(CLI::App& command, PlayerOptions& options) {
  static const std::map<std::string, Platform> kPlatforms = {
      {"desktop", Platform::Desktop}, {"android", Platform::Android}, {"ios", Platform::IPhone}};
  // Runs during the parse, after the IsMember check below, so `at` finds the name. The options are
  // written through references, so the caller's object must outlive the parse.
  const auto setPlatform = [&](const std::string& name) { options.platform = kPlatforms.at(name); };

  // A script may give defaults, and its user other values after them.
  command.option_defaults()->take_last();
  command.add_option("--app", options.appFolder, "What ships with the app")->required();
  command.add_option("--data", options.dataFolder, "The persistent data folder")->required();
  command.add_option_function<std::string>("--platform", setPlatform, "Whose paths to take")
      ->check(CLI::IsMember(kPlatforms));
  command.add_option("--scene", options.scene, "The first scene")->capture_default_str();
  command.add_flag("--headless", options.headless, "Draw without a display or sound device");
  command.add_option("--seconds", options.seconds, "Quit after this long")
      ->check(CLI::Range(0.0, 1e9));
  command.add_option("--screenshot", options.screenshot, "Save the last frame as this PNG file");
}

/// The runner of the boot scene starts the game, which without it would wait for ever, silent.
void RequireRunnerOfBoot(const PlayerOptions& options) {
  // Other scenes may run without a runner. In boot one that is active and enabled is enough, and
  // the message tells a missing runner from a disabled one.
  if (options.scene != "boot") return;
  const std::vector<Ref<GameLoopRunner>> runners = Scenes::FindComponents<GameLoopRunner>();
  if (std::ranges::any_of(runners,
                          [](const auto& runner) { return runner->IsActiveAndEnabled(); })) {
    return;
  }
  const std::string missing =
      runners.empty()
          ? "the scene boot has no GameLoopRunner, which starts the game"
          : "the GameLoopRunner of the scene boot is disabled, and nothing starts the game";
  Log::Fatal(missing);
  throw Error(ErrorKind::Content, missing);
}

void Play(const PlayerOptions& options) {
  Player player(options);
  LogMgr::InitLog();
  // Declared after the player, so the log is flushed before the player is destroyed, also when Run
  // throws.
  const ScopeGuard flush(Log::CloseAndFlush);
  player.Run([&] { RequireRunnerOfBoot(options); });
}

}  // namespace

int main(int argc, char** argv) {
  try {
    CLI::App command("Runs a Quarn app.", "quarn-player");
    PlayerOptions options;
    DeclareOptions(command, options);
    // A request for help arrives as CLI::Success, and exit prints it and gives 0. Mistakes in the
    // arguments pass to the outer handler like any other error.
    try {
      command.parse(argc, argv);
    } catch (const CLI::Success& help) {
      return command.exit(help);
    }
    Play(options);
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "quarn-player: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
