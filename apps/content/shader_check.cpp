#include "content/shader_check.h"

#include <array>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "content/child_process.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/render/gl/program.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;
using namespace Engine;

constexpr const char* kCompiler = "glslangValidator";

/// What the least device of OpenGL ES 3.0 offers: the minimums of the standard, in the names of
/// the compiler's file of limits. The compiler's own defaults stand for the rest, which are of
/// stages that the engine does not use.
constexpr std::array<std::pair<const char*, int>, 20> kLeastDevice = {{
    {"MaxVertexAttribs", 16},
    {"MaxVertexUniformVectors", 256},
    {"MaxVertexUniformComponents", 1024},
    {"MaxVertexOutputVectors", 16},
    {"MaxVertexOutputComponents", 64},
    {"MaxVaryingVectors", 15},
    {"MaxVaryingComponents", 60},
    {"MaxVaryingFloats", 60},
    {"MaxFragmentInputVectors", 15},
    {"MaxFragmentInputComponents", 60},
    {"MaxVertexTextureImageUnits", 16},
    {"MaxTextureImageUnits", 16},
    {"MaxCombinedTextureImageUnits", 32},
    {"MaxTextureUnits", 16},
    {"MaxTextureCoords", 16},
    {"MaxFragmentUniformVectors", 224},
    {"MaxFragmentUniformComponents", 896},
    {"MaxDrawBuffers", 4},
    {"MinProgramTexelOffset", -8},
    {"MaxProgramTexelOffset", 7},
}};
// The compiler takes these for its built-in constants and a few checks of its own; the uniforms
// and textures that a stage uses are counted here.
constexpr int kFragmentUniformVectors = 224;
constexpr int kTextureImageUnits = 16;

// A stage within the bounds of its words expands to far less. What is cut off is past them, and
// the start already shows where.
constexpr std::size_t kExpandedKept = std::size_t{16} << 20;
// And its tree prints in less: each of its lines is indented by two spaces a level.
constexpr std::size_t kTreeKept = std::size_t{128} << 20;

/// The files that the compiler is given, in a folder of their own that goes with this.
class Workbench {
 public:
  explicit Workbench(const Path& stage) {
    std::string pattern = (fs::temp_directory_path() / "quarn-shader-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw Error(ErrorKind::Io, "cannot make a temporary folder");
    folder_ = pattern;
    WriteFile(Vertex(), Gl::Program::VertexSource());
    // The compiler tells a stage by its file's extension.
    fs::create_symlink(fs::absolute(stage), Fragment());
  }
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;
  ~Workbench() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  Path Limits() const { return folder_ / "limits.conf"; }
  Path Vertex() const { return folder_ / "engine.vert"; }
  Path Fragment() const { return folder_ / "stage.frag"; }

 private:
  Path folder_;
};

/// The compiler's defaults with the least device's limits in their place.
std::string LimitsOfTheLeastDevice(const std::string& defaults) {
  std::map<std::string, int> wanted(kLeastDevice.begin(), kLeastDevice.end());
  std::string limits;
  for (const std::string& line : SplitLines(defaults)) {
    const std::string name = line.substr(0, line.find(' '));
    const auto found = wanted.find(name);
    limits += found == wanted.end() ? line : Format("{0} {1}", name, found->second);
    limits += '\n';
    if (found != wanted.end()) wanted.erase(found);
  }
  for (const auto& [name, value] : wanted) limits += Format("{0} {1}\n", name, value);
  return limits;
}

bool IsWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}

/// The words of a preprocessed stage, one at a time: a name or a number, or a sign alone.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}

  /// The next, or nothing at the end.
  std::optional<std::string_view> Next() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
      if (text_[at_++] == '\n') ++line_;
    }
    if (at_ == text_.size()) return std::nullopt;
    const std::size_t from = at_++;
    if (IsWordCharacter(text_[from])) {
      while (at_ < text_.size() && IsWordCharacter(text_[at_])) ++at_;
    }
    return text_.substr(from, at_ - from);
  }
  int Line() const { return line_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

/// The first place where the words of a preprocessed stage pass what the compiler of a player is
/// trusted with, or nothing.
std::optional<std::string> PastTheWordBounds(std::string_view text) {
  Words words(text);
  int count = 0;
  int inStatement = 0;
  int nesting = 0;
  while (const std::optional<std::string_view> word = words.Next()) {
    if (*word == ";" || *word == "{" || *word == "}") inStatement = 0;
    if (*word == "(" || *word == "[" || *word == "{") ++nesting;
    if (*word == ")" || *word == "]" || *word == "}") --nesting;
    if (++inStatement > kLongestShaderStatement) {
      return Format(
          "line {0}: a statement runs past {1} words here, the longest that the "
          "compiler of a player is trusted with",
          words.Line(), kLongestShaderStatement);
    }
    if (nesting > kDeepestShaderNesting) {
      return Format(
          "line {0}: its brackets nest more than {1} deep here, the most that the "
          "compiler of a player is trusted with",
          words.Line(), kDeepestShaderNesting);
    }
    if (++count > kLargestShaderText) {
      return Format("line {0}: it passes {1} words here, the most that a stage may have",
                    words.Line(), kLargestShaderText);
    }
  }
  return std::nullopt;
}

/// A line of the compiler's tree: "0:12      add ( temp highp float)", indented by its level.
struct Node {
  int line = 0;
  int depth = 0;
  std::string text;
};

// By hand, since the indentation of a deep tree is longer than a regular expression can take.
std::optional<Node> ReadNode(const std::string& printed) {
  const std::size_t colon = printed.find(':');
  if (colon == std::string::npos || printed.find_first_not_of("0123456789") != colon) {
    return std::nullopt;
  }
  const std::size_t indent = printed.find(' ', colon + 1);
  const std::size_t text = printed.find_first_not_of(' ', indent);
  if (indent == std::string::npos || text == std::string::npos) return std::nullopt;
  const std::string line = printed.substr(colon + 1, indent - colon - 1);
  const bool numbered = !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
  if (!numbered && line != "?") return std::nullopt;
  return Node{numbered ? std::stoi(line.substr(0, 9)) : 0, static_cast<int>((text - indent) / 2),
              printed.substr(text)};
}

/// The product of the sizes of the arrays that a node's type names, or 1.
std::int64_t ElementsOf(const std::string& text) {
  static const std::regex kArray(R"((\d+)-element array of)");
  std::int64_t elements = 1;
  for (std::sregex_iterator at(text.begin(), text.end(), kArray), end; at != end; ++at) {
    const std::string digits = (*at)[1].str();
    const std::int64_t size = digits.size() > 12 ? kLargestArray + 1 : std::stoll(digits);
    elements = std::min(elements * size, kLargestArray + 1);
  }
  return elements;
}

/// What the tree of the fragment stage holds.
struct Tree {
  std::vector<Node> nodes;
  /// The line on which each of the stage's inputs is first read.
  std::map<std::string, int> inputs;
  /// The line on which each variable is first named.
  std::map<std::string, int> firstNamed;
};

/// Splits what the compiler printed of each stage, which begins with its file's name.
std::map<std::string, std::vector<std::string>> ByStage(const std::string& output,
                                                        const Workbench& bench) {
  std::map<std::string, std::vector<std::string>> stages;
  std::vector<std::string>* into = nullptr;
  for (const std::string& line : SplitLines(output)) {
    if (line == bench.Vertex().string() || line == bench.Fragment().string()) {
      into = &stages[line];
    } else if (into) {
      into->push_back(line);
    }
  }
  return stages;
}

Tree ReadTree(const std::vector<std::string>& lines) {
  static const std::regex kInput(R"('(\w+)' \((?: \w+)* in )");
  static const std::regex kNamed(R"('(\w+)' \()");
  Tree tree;
  bool linked = false;
  std::set<std::string> inputs;
  for (const std::string& printed : lines) {
    std::optional<Node> node = ReadNode(printed);
    if (!node) continue;
    std::smatch named;
    // What follows are the stage's own variables, its inputs among them, and not its parameters.
    if (linked) {
      if (std::regex_search(node->text, named, kInput)) inputs.insert(named[1].str());
      continue;
    }
    linked = node->text == "Linker Objects";
    if (linked) continue;
    // Past the largest tree, the rest is not needed to tell where it passed.
    if (tree.nodes.size() > kLargestShaderTree) break;
    if (std::regex_search(node->text, named, kNamed)) {
      tree.firstNamed.emplace(named[1].str(), node->line);
    }
    tree.nodes.push_back(std::move(*node));
  }
  for (const std::string& input : inputs) {
    if (const auto read = tree.firstNamed.find(input); read != tree.firstNamed.end()) {
      tree.inputs.emplace(input, read->second);
    }
  }
  return tree;
}

/// What the engine's vertex stage writes.
std::set<std::string> OutputsOf(const std::vector<std::string>& lines) {
  static const std::regex kOutput(R"('(\w+)' \((?: \w+)* out )");
  std::set<std::string> outputs;
  for (const std::string& printed : lines) {
    std::smatch output;
    if (std::regex_search(printed, output, kOutput)) outputs.insert(output[1].str());
  }
  return outputs;
}

/// The first node past the bounds of a player's compiler, or nothing.
std::optional<std::string> PastTheBounds(const Tree& tree) {
  for (std::size_t index = 0; index < tree.nodes.size(); ++index) {
    const Node& node = tree.nodes[index];
    if (node.depth > kDeepestShaderTree) {
      return Format(
          "line {0}: its expressions and statements nest more than {1} deep, the most that the "
          "compiler of a player is trusted with",
          node.line, kDeepestShaderTree);
    }
    if (static_cast<int>(index) >= kLargestShaderTree) {
      return Format(
          "line {0}: its expressions and statements pass {1} parts here, the most that the "
          "compiler of a player is trusted with",
          node.line, kLargestShaderTree);
    }
    if (ElementsOf(node.text) > kLargestArray) {
      return Format(
          "line {0}: it declares an array of more than {1} elements, the most that a "
          "stage may have",
          node.line, kLargestArray);
    }
  }
  return std::nullopt;
}

/// The rows that a uniform of a GL type takes, counted as a device that does not pack them would:
/// one for each vector or scalar, and one for each column of a matrix. 0 for a texture.
int RowsOf(unsigned type) {
  switch (type) {
    case 0x8B5A:  // mat2
    case 0x8B65:  // mat2x3
    case 0x8B66:  // mat2x4
      return 2;
    case 0x8B5B:  // mat3
    case 0x8B67:  // mat3x2
    case 0x8B68:  // mat3x4
      return 3;
    case 0x8B5C:  // mat4
    case 0x8B69:  // mat4x2
    case 0x8B6A:  // mat4x3
      return 4;
    case 0x8B5E:  // sampler2D
    case 0x8B5F:  // sampler3D
    case 0x8B60:  // samplerCube
    case 0x8B62:  // sampler2DShadow
    case 0x8DC1:  // sampler2DArray
    case 0x8DC4:  // sampler2DArrayShadow
    case 0x8DC5:  // samplerCubeShadow
    case 0x8DCA:  // isampler2D
    case 0x8DCB:  // isampler3D
    case 0x8DCC:  // isamplerCube
    case 0x8DCF:  // isampler2DArray
    case 0x8DD2:  // usampler2D
    case 0x8DD3:  // usampler3D
    case 0x8DD4:  // usamplerCube
    case 0x8DD7:  // usampler2DArray
      return 0;
    default:
      return 1;
  }
}

/// Adds a line for the uniforms and textures of the fragment stage past the least device, from
/// what the compiler reflects of the linked program.
void CheckUniforms(const std::string& reflected, const Tree& tree, const std::string& name,
                   Problems& problems) {
  static const std::regex kUniform(R"(([^:]+): offset -?\d+, type ([0-9a-f]+), size (\d+), .*)");
  int rows = 0;
  int textures = 0;
  bool inUniforms = false;
  for (const std::string& line : SplitLines(reflected)) {
    if (line.ends_with("reflection:")) inUniforms = line == "Uniform reflection:";
    std::smatch uniform;
    if (!inUniforms || !std::regex_match(line, uniform, kUniform)) continue;
    const unsigned type = std::stoul(uniform[2].str(), nullptr, 16);
    const int count = static_cast<int>(std::min<long>(std::stol(uniform[3].str()), 1 << 20));
    const std::string variable = uniform[1].str().substr(0, uniform[1].str().find_first_of(".["));
    // The compiler reflects the vertex stage's uniforms as the fragment's as well.
    const auto found = tree.firstNamed.find(variable);
    if (found == tree.firstNamed.end()) continue;
    const int at = found->second;
    const bool isTexture = RowsOf(type) == 0;
    (isTexture ? textures : rows) += (isTexture ? 1 : RowsOf(type)) * count;
    if (!isTexture && rows > kFragmentUniformVectors) {
      problems.push_back(Format(
          "{0}: line {1}: with {2} its uniforms take {3} vectors, and a device of OpenGL ES 3.0 "
          "need offer only {4}",
          name, at, variable, rows, kFragmentUniformVectors));
      return;
    }
    if (isTexture && textures > kTextureImageUnits) {
      problems.push_back(Format(
          "{0}: line {1}: with {2} it reads {3} textures, and a device of OpenGL ES 3.0 need "
          "offer only {4}",
          name, at, variable, textures, kTextureImageUnits));
      return;
    }
  }
}

/// The errors that the compiler reports of a stage, each with its line.
bool AddCompileErrors(const std::string& output, const std::string& name, Problems& problems) {
  bool told = false;
  static const std::regex kError(R"(ERROR: [^:]*:(\d+): (.*))");
  for (const std::string& line : SplitLines(output)) {
    std::smatch error;
    const std::string trimmed = Trim(line);
    if (!std::regex_match(trimmed, error, kError) ||
        trimmed.find("compilation terminated") != std::string::npos) {
      continue;
    }
    problems.push_back(name + ": does not compile: line " + error[1].str() + ": " + error[2].str());
    told = true;
  }
  return told;
}

/// What the compiler says of linking, on the lines from its first error.
std::string LinkErrors(const std::string& output) {
  const std::size_t from = output.find("ERROR: ");
  if (from == std::string::npos) return Trim(output);
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(output.substr(from + 7))) {
    if (Trim(line).empty()) break;
    lines.push_back(Trim(line));
  }
  return Join(lines, " ");
}

/// The steps of checking one stage. Each adds its problems and answers whether the next may run.
class StageCheck {
 public:
  StageCheck(const Path& file, const std::string& name, Problems& problems,
             const ShaderBudget& budget)
      : bench_(file), name_(name), problems_(problems), limits_(budget) {}

  void Run() {
    if (WriteLimits() && CountWords() && ReadTrees() && CheckInputs() && Link()) {
      CheckUniforms(linked_, tree_, name_, problems_);
    }
  }

 private:
  /// The compiler's defaults, with the least device's in their place.
  bool WriteLimits() {
    const ChildResult defaults = Compile({"-c"}, limits_);
    if (!defaults.Succeeded()) return Failed(defaults);
    WriteFile(bench_.Limits(), LimitsOfTheLeastDevice(defaults.output));
    return true;
  }

  /// The words after the preprocessor, which bound what the compiler makes of them.
  bool CountWords() {
    ChildLimits expanding = limits_;
    expanding.outputKept = kExpandedKept;
    const ChildResult expanded = Compile({"-E", bench_.Fragment()}, expanding);
    const bool cut = expanded.output.size() >= kExpandedKept;
    if (!Ran(expanded) || (!cut && !Compiled(expanded))) return false;
    if (const std::optional<std::string> past = PastTheWordBounds(expanded.output)) {
      return Refuse(*past);
    }
    if (cut) {
      return Refuse(
          Format("with its macros expanded it has more than {0} MiB", kExpandedKept >> 20));
    }
    return true;
  }

  /// The trees of both stages, which the bounds of its words keep small.
  bool ReadTrees() {
    ChildLimits printing = limits_;
    printing.outputKept = kTreeKept;
    const ChildResult printed =
        Compile({"-i", bench_.Limits(), bench_.Vertex(), bench_.Fragment()}, printing);
    const bool cut = printed.output.size() >= kTreeKept;
    if (!Ran(printed) || (!cut && !Compiled(printed))) return false;
    auto trees = ByStage(printed.output, bench_);
    tree_ = ReadTree(trees[bench_.Fragment().string()]);
    written_ = OutputsOf(trees[bench_.Vertex().string()]);
    if (const std::optional<std::string> past = PastTheBounds(tree_)) return Refuse(*past);
    if (cut) return Refuse("the compiler's tree of it is larger than it may be");
    return true;
  }

  bool CheckInputs() {
    bool sound = true;
    for (const auto& [input, line] : tree_.inputs) {
      if (written_.contains(input)) continue;
      sound = Refuse(
          Format("line {0}: it reads \"{1}\", which the engine's vertex stage does not write", line,
                 input));
    }
    return sound;
  }

  /// The program that both stages make, with what it uses.
  bool Link() {
    const ChildResult linked =
        Compile({"-l", "-q", bench_.Limits(), bench_.Vertex(), bench_.Fragment()}, limits_);
    if (!Ran(linked)) return false;
    if (linked.exitCode != 0) {
      return Refuse("does not link with the engine's vertex stage: " +
                    LinkErrors(linked.output + linked.errors));
    }
    linked_ = linked.output;
    return true;
  }

  static ChildResult Compile(std::vector<std::string> arguments, const ChildLimits& limits) {
    arguments.insert(arguments.begin(), kCompiler);
    return RunChild(arguments, "", limits);
  }

  /// False, with a line, unless it ran to its end or wrote more than was kept; it may have failed.
  bool Ran(const ChildResult& run) {
    if (run.started && run.signal == 0 && !run.stoppedByClock && !run.stoppedForMemory) return true;
    return Failed(run);
  }

  /// False, with a line for each error, unless it compiled.
  bool Compiled(const ChildResult& run) {
    if (run.exitCode == 0) return true;
    if (!AddCompileErrors(run.output + run.errors, name_, problems_)) {
      Refuse("does not compile: " + Trim(run.output + run.errors));
    }
    return false;
  }

  bool Failed(const ChildResult& run) {
    if (!run.started) {
      return Refuse(std::string("cannot be compiled, since ") + kCompiler +
                    " (Debian's glslang-tools) is not installed");
    }
    // The compiler ends so when it finds no more memory, among other causes.
    const bool crashed = run.signal != 0 && run.signal != SIGXCPU && run.signal != SIGKILL;
    return Refuse(run.Failure("compiling it", limits_) +
                  (crashed ? Format(", with at most {0} MiB to use", limits_.bytes >> 20) : ""));
  }

  bool Refuse(const std::string& problem) {
    problems_.push_back(name_ + ": " + problem);
    return false;
  }

  const Workbench bench_;
  const std::string& name_;
  Problems& problems_;
  ChildLimits limits_;
  Tree tree_;
  std::set<std::string> written_;
  std::string linked_;
};

}  // namespace

void CheckFragmentShader(const Path& file, const std::string& name, Problems& problems,
                         const ShaderBudget& budget) {
  StageCheck(file, name, problems, budget).Run();
}

}  // namespace Quarn::Content
