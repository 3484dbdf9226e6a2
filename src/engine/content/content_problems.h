#pragma once

#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// While one is open, the readers of authored content note each mistake and go on with the next
/// field, component, object or file, so that one pass finds all of them. Without one, the first
/// mistake is thrown, as always. One is open at a time, on the main thread.
///
///     ContentProblems problems;
///     source.Load<Template>("Assets/Shop");
///     for (const std::string& line : problems.Lines()) ...
class ContentProblems {
 public:
  ContentProblems();
  ContentProblems(const ContentProblems&) = delete;
  ContentProblems& operator=(const ContentProblems&) = delete;
  ~ContentProblems();

  /// Each once, in the order found.
  const std::vector<std::string>& Lines() const { return lines_; }

  static bool IsOpen();
  /// Runs `step`. When one is open, its failure is noted and the answer is false; else it is
  /// thrown.
  template <class Step>
  static bool Recover(Step&& step) {
    try {
      step();
      return true;
    } catch (...) {
      NoteCaught();
      return false;
    }
  }
  /// Inside `catch (...)` while one is open: notes the failure of reading the file `path`, named
  /// by it, and throws `Noted`, which those above let pass. So a file's own mistake is told once,
  /// and not again by each file that refers to it.
  [[noreturn]] static void NoteAndPass(const std::string& path);

  /// While it lives, a line that begins with the file `path` names it from `root`, as
  /// "package/Assets/Shop.json" for the file "Assets/Shop.json" of the package. Lines name files
  /// from a source's root, and several sources are read at once.
  class Reading {
   public:
    Reading(const std::string& path, const std::string& root);
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading();

   private:
    ContentProblems* noted_;
  };

  /// What is thrown for a mistake that has already been noted.
  struct Noted : std::exception {
    const char* what() const noexcept override { return "the content has mistakes"; }
  };

 private:
  static void NoteCaught(const std::string& path = "");
  void Note(const std::string& line);

  std::vector<std::string> lines_;
  std::set<std::string> seen_;
  /// The files being read, each with its root, the innermost last.
  std::vector<std::pair<std::string, std::string>> reading_;
};

}  // namespace Engine
