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
    throw;
  } catch (const Noted&) {
    if (!open) throw;
  } catch (...) {
    if (!open) throw;
    const std::string message = CaughtError().Message();
    open->Note(message.starts_with(path) ? message : path + ": " + message);
  }
}

void ContentProblems::Note(const std::string& line) {
  if (seen_.insert(line).second) lines_.push_back(line);
}

}  // namespace Engine
