/*
 * Collects the mistakes of content as lines while one collector is alive, so that a reader can go
 * on past a failure. The constructor registers it in `open`, where the static functions find it;
 * with none open, they let the caught error pass on unchanged.
 */
#include "engine/content/content_problems.h"

#include "engine/base/error.h"

namespace Engine {
namespace {

ContentProblems* open = nullptr;

}  // namespace

ContentProblems::ContentProblems() {
  if (open) throw Error(ErrorKind::InvalidOperation, "content problems are already being noted");
  open = this;
}

ContentProblems::~ContentProblems() { open = nullptr; }

bool ContentProblems::IsOpen() { return open != nullptr; }

void ContentProblems::NoteAndPass(const std::string& path) {
  NoteCaught(path);
  throw Noted();
}

void ContentProblems::NoteCaught(const std::string& path) {
  try {
    // Rethrown to learn its type, so this must be called from within a catch block.
    throw;
  } catch (const Noted&) {
    if (!open) throw;
  } catch (...) {
    if (!open) throw;
    const std::string message = CaughtError().Message();
    open->Note(message.starts_with(path) ? message : path + ": " + message);
  }
}

ContentProblems::Reading::Reading(const std::string& path, const std::string& root) : noted_(open) {
  if (noted_) noted_->reading_.emplace_back(path, root);
}

ContentProblems::Reading::~Reading() {
  // The collector may have closed since, so it is compared before it is touched.
  if (noted_ && noted_ == open) noted_->reading_.pop_back();
}

void ContentProblems::Note(const std::string& line) {
  std::string shown = line;
  for (auto file = reading_.rbegin(); file != reading_.rend(); ++file) {
    const auto& [path, root] = *file;
    // The colon keeps a path from matching a longer one that merely starts with it.
    if (line.starts_with(path) && line.compare(path.size(), 1, ":") == 0) {
      shown = root + line;
      break;
    }
  }
  if (seen_.insert(shown).second) lines_.push_back(std::move(shown));
}

}  // namespace Engine
