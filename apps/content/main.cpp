/*
 * Reads the command line with CLI11 and hands the chosen subcommand to the function that does its
 * work. Each Add function registers one subcommand and gives it a callback, which runs inside
 * `program.parse`, after the options have been stored. Mistakes in content go to standard output,
 * one a line, and end the process through `TellProblems`. Anything thrown instead travels out of
 * `parse` to `main`, which prints it to standard error and returns failure.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "content/content_check.h"
#include "content/content_server.h"
#include "content/module_proof.h"
#include "content/publisher.h"
#include "content/staging.h"
#include "content/type_reference.h"
#include "engine/modules/module_image.h"

namespace {

using namespace Engine;
using namespace Quarn::Content;

void AddPublish(CLI::App& program) {
  // Static, because CLI11 keeps a reference to each option's variable and fills it during `parse`,
  // long after this function has returned. The callback can then use it without a capture.
  static PublishOptions options;
  CLI::App& command = *program.add_subcommand("publish", "Make an app and its site");
  command.add_option("SOURCE", options.source, "The folder with app/ and package/")->required();
  command.add_option("--module", options.module, "The hot-update module's image")->required();
  command.add_option("--url", options.url, "Where site/ will be served")->required();
  command.add_option("--out", options.out, "Gets app/ and site/")->required();
  // The help shows the value that `options.stage` holds at this moment, so the default is stated
  // once, in `PublishOptions`.
  command.add_option("--stage", options.stage, "The stage on the CDN")->capture_default_str();
  command.callback([] {
    const std::string version = Publish(options);
    std::cout << "Published version " << version << " to " << options.out.string() << '\n';
  });
}

// Writes each mistake on a line of its own, and exits with 1 when there is one.
void TellProblems(const Problems& problems) {
  for (const std::string& line : problems) std::cout << line << '\n';
  // `std::exit` does not unwind the stack: the code after the call is not reached, and destructors
  // of the callers' local objects do not run.
  if (!problems.empty()) std::exit(EXIT_FAILURE);
}

// Exits with 1 when something is wrong.
void AddCheck(CLI::App& program) {
  static Path source;
  static Path module;
  CLI::App& command = *program.add_subcommand(
      "check", "Check content as publish does, and write nothing; each mistake is one line");
  command.add_option("SOURCE", source, "The folder with app/ and package/")->required();
  command.add_option("--module", module, "The hot-update module's image, for the types it adds");
  command.callback([] {
    // The content is read with the module's types, so a module that is refused leaves none.
    Problems problems = module.empty() ? Problems{} : ProveModule(module);
    // Without `--module` the list starts empty, so the content is checked with an empty module
    // path.
    if (problems.empty()) problems = CheckContent(source, module);
    TellProblems(problems);
    // Reached only with an empty list, since `TellProblems` ends the process otherwise.
    std::cout << "No mistakes in " << source.string() << '\n';
  });
}

// For a build whose tests read the content as the player will. Exits with 1 when something is
// wrong.
void AddStage(CLI::App& program) {
  static Path source;
  static Path out;
  CLI::App& command = *program.add_subcommand(
      "stage", "Copy a source as publish reads it, each SVG file drawn, and check nothing more");
  command.add_option("SOURCE", source, "The folder with app/ and package/")->required();
  command.add_option("--out", out, "Replaced by the copy")->required();
  command.callback([] {
    const StagedSource staged(source, out);
    TellProblems(staged.GetProblems());
  });
}

void AddServe(CLI::App& program) {
  static Path folder;
  static int port = 0;
  CLI::App& command = *program.add_subcommand("serve", "Serve a folder to this machine");
  command.add_option("DIR", folder, "The folder")->required();
  // Checked while parsing, so a port outside 0 to 65535 is refused before the callback makes a
  // server.
  command.add_option("--port", port, "0 picks a free one")->check(CLI::Range(0, 65'535));
  command.callback([] {
    ContentServer server(folder, port);
    // The constructor has taken the port already, so the URL can be told before `Run`. The flush
    // matters because `Run` blocks: a program that reads this through a pipe would otherwise wait
    // for the line.
    std::cout << "Serving " << server.Url() << '\n' << std::flush;
    server.Run();
  });
}

void AddPack(CLI::App& program) {
  static Path library;
  static Path image;
  CLI::App& command = *program.add_subcommand("pack", "Make a module's image, as the build does");
  command.add_option("LIBRARY", library, "A shared object of this build")->required();
  command.add_option("--out", image, "The image")->required();
  // The library is read and packed before `WriteFile` is called, so a failure in either leaves an
  // existing image as it was.
  command.callback([] { WriteFile(image, ModuleImage::Pack(ReadFile(library))); });
}

void AddTypes(CLI::App& program) {
  CLI::App& command =
      *program.add_subcommand("types", "Print the reference of the types that content names");
  command.callback([] { std::cout << TypeReference(); });
}

}  // namespace

int main(int argc, char** argv) {
  try {
    CLI::App program("Publishes and serves the content of a Quarn app.", "quarn-content");
    // Exactly one subcommand must be given; none at all is a parse error.
    program.require_subcommand(1);
    AddPublish(program);
    AddCheck(program);
    AddStage(program);
    AddServe(program);
    AddPack(program);
    AddTypes(program);
    try {
      program.parse(argc, argv);
    } catch (const CLI::Success& help) {
      // A request for help is thrown as a `CLI::Success`; `exit` prints the text and returns 0.
      // Other parse errors are standard exceptions too, and go on to the outer handler.
      return program.exit(help);
    }
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "quarn-content: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
