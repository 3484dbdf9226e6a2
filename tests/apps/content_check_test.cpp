/*
 * Writes small content sources with known mistakes and compares the problems told with the lines
 * expected. A test puts its files below `source` and reads them through Check, or, where a limit
 * matters, through ReadContent or CheckFragmentShader with a small budget. These tests compare the
 * whole list, so a line too many fails like a missing one. Two tests also run the program
 * quarn-content as a process of its own, for its exit code and output.
 */
#include "content/content_check.h"

#include "content/content_reading.h"
#include "content/publisher.h"
#include "content/shader_check.h"
#include "engine/base/format.h"
#include "engine/scene/template.h"
#include "support/damaged_modules.h"
#include "support/process.h"
#include "support/site.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace Quarn::Content;
using ::testing::HasSubstr;

class ContentCheckTest : public Testing::SiteTest {
 public:
  /// Every file below `top`, with its bytes.
  static std::map<Path, std::string> FilesBelow(const Path& top) {
    std::map<Path, std::string> files;
    for (const auto& file : fs::recursive_directory_iterator(top)) {
      // Folders get no entry: two results are equal when the same files hold the same bytes.
      if (file.is_regular_file()) files[file.path()] = ReadFile(file.path());
    }
    return files;
  }

  // An empty `module` means that only the types built into this process are known.
  Problems Check(const Path& module = {}) const { return CheckContent(source, module); }
};

TEST_F(ContentCheckTest, EveryMistakeIsToldInOneRunAndARefusedPublishLeavesAllAsItWas) {
  Publish();
  // The new local `site` already hides the member of that name within its own initializer, hence
  // `this->`.
  const auto site = FilesBelow(this->site.Folder());
  const auto app = FilesBelow(host.appFolder);

  // Shop.json carries mistakes of many kinds at once: an unknown type and field, wrong values, a
  // reference to a missing component, and missing assets. Its template "./Broken" exists but
  // cannot be parsed, which is told for Broken.json alone, so no line is expected for children[3].
  WriteSource("package/Assets/Shop/Shop.json", R"({
    "name": "Shop",
    "components": [
      {"type": "Canvas"}, {"type": "Lable"},
      {"type": "ComponentRefHub",
       "ComRefs": [{"key": "TextUI_Title", "Component": "Header/Title:Image"}]}],
    "children": [
      {"name": "Header", "children": [{"name": "Title", "components": [
        {"type": "RectTransform", "sizeDelta": [1, 2, 3]},
        {"type": "Label", "text": 3, "colour": "#ffffff"},
        {"type": "SpriteRenderer", "sprite": "./Leaf.png"}]}]},
      {"template": "./Nothing"},
      {"template": "./Loop"},
      {"template": "./Broken"},
      {"template": "builtin:UI/Nothing"}]})");
  // Shop.json includes this file and this file includes Shop.json. The loop is expected once, at
  // the reference in Shop.json that closes it.
  WriteSource("package/Assets/Shop/Loop.json", R"({"children": [{"template": "./Shop"}]})");
  WriteSource("package/Assets/Shop/Broken.json", R"({"children": [)");
  const std::vector<std::string> expected = {
      "package/Assets/Shop/Broken.json: [json.exception.parse_error.101] parse error at line 1",
      R"(package/Assets/Shop/Shop.json: Shop: components[1].type: unknown type "Lable")",
      R"(package/Assets/Shop/Shop.json: Shop: ComponentRefHub.ComRefs[0].Component: there is no Component at "Header/Title:Image")",
      R"(package/Assets/Shop/Shop.json: Shop/Header/Title: RectTransform.sizeDelta: expected 2 numbers, found 3)",
      R"(package/Assets/Shop/Shop.json: Shop/Header/Title: Label.text: expected a text, found number)",
      R"(package/Assets/Shop/Shop.json: Shop/Header/Title: Label.colour: unknown field "colour")",
      R"(package/Assets/Shop/Shop.json: Shop/Header/Title: SpriteRenderer.sprite: there is no asset "Assets/Shop/Leaf.png")",
      R"(package/Assets/Shop/Shop.json: Shop: children[1].template: there is no asset "Assets/Shop/Nothing")",
      R"(package/Assets/Shop/Shop.json: Shop: children[2].template: a chain of files leads back to its first: Loop.json → Shop.json → Loop.json)",
      R"(package/Assets/Shop/Shop.json: Shop: children[4].template: there is no asset "UI/Nothing")",
  };

  const Problems problems = Check();
  ASSERT_EQ(problems.size(), expected.size()) << ::testing::PrintToString(problems);
  // The lines are matched by their start, because the parser's message goes on after the part
  // given here. With the equal count above, one match for each line leaves no problem unexplained,
  // whatever the order.
  for (const std::string& line : expected) {
    EXPECT_EQ(
        std::ranges::count_if(problems, [&](const auto& found) { return found.starts_with(line); }),
        1)
        << line;
  }

  WriteSource("shipped.txt", "Nowhere\n");  // which is found only when the bundles are made
  EXPECT_ERROR(Publish("second"), Content,
               "shipped.txt names a folder that has no assets: Nowhere");
  // The refused publish must have added, removed and changed no file, neither on the site nor in
  // the app.
  EXPECT_EQ(FilesBelow(this->site.Folder()), site);
  EXPECT_EQ(FilesBelow(host.appFolder), app);

  // The program must tell the same problems as the library call, a line for each, and report them
  // by exit code 1.
  Testing::Process check("quarn-content", {"check", source});
  EXPECT_EQ(check.WaitForExit(), 1);
  EXPECT_THAT(check.Output(), HasSubstr(expected[2] + "\n"));
}

TEST_F(ContentCheckTest, EachLineNamesItsFileFromTheSourceAndABadImageOnce) {
  // Tree.json uses this image, yet the problem is expected once, under the image's own name, and
  // none under Tree.json.
  WriteSource("package/Assets/Art/Leaf.png", "not a PNG file");
  WriteSource("package/Assets/Art/Tree.json",
              R"({"components": [{"type": "SpriteRenderer", "sprite": "./Leaf.png"}]})");
  // The chain is followed from Badge.json, so Card.json is the file that leads back, and the line
  // is Card's.
  WriteSource("app/Resources/UI/Card.json", R"({"children": [{"template": "./Badge"}]})");
  WriteSource("app/Resources/UI/Badge.json", R"({"children": [{"template": "./Card"}]})");
  WriteSource("app/StreamingAssets/Broken.json", "{");
  EXPECT_THAT(Check(), testing::ElementsAre(
                           testing::StartsWith("app/StreamingAssets/Broken.json: "),
                           "app/Resources/UI/Card.json: Card: children[0].template: a chain of "
                           "files leads back to its first: Badge.json → Card.json → Badge.json",
                           "package/Assets/Art/Leaf.png: bad image: it is not a PNG file"));
}

TEST_F(ContentCheckTest, ATemplateThatMakesTooManyObjectsIsToldOnce) {
  // These templates include one another, so the objects add up across files. One line is expected
  // for the whole set, at the reference where the limit is passed.
  for (const auto& [name, json] : Testing::DoublingTemplates("./")) {
    WriteSource("package/Assets/T/" + name, json);
  }
  // And a file that makes them itself, each object of its own.
  std::string many = R"({"children": [{"children": [)";
  // The root and its one child are objects 1 and 2, so children[k] is object k + 3.
  // children[99997] is the 100,000th and still fits; children[99998] is the first too many, as the
  // message below says. The last "{}" closes the list after the loop's final comma.
  for (int child = 0; child < Template::kMaxObjects + 100; ++child) many += "{},";
  WriteSource("package/Assets/T/Many.json", many + "{}]}]}");
  EXPECT_EQ(Check(),
            (Problems{
                "package/Assets/T/Many.json: Many/[0]: children[99998]: this makes more than "
                "100000 objects, the most that a template may",
                "package/Assets/T/T14.json: T14: children[1].template: with \"./T15\" this "
                "makes more than 100000 objects, the most that a template may",
            }));
}

TEST_F(ContentCheckTest, ASizeThatWouldTakeThePlayersMemoryIsRefusedWhereItIsRead) {
  // Wraps one component record in a template, so each expected problem starts at the component's
  // type.
  const auto component = [](const std::string& record) {
    return R"({"components": [)" + record + "]}";
  };
  // A tile layer of 2,000 rows, one of them 2,000 cells long, and a mesh of 300,000 vertices.
  std::string rows = "\"" + std::string(2000, '#') + "\"";
  // The long row comes first and 1,999 short ones follow, which makes 2,000. The long row takes
  // 2,002 characters with its quotes, so `rows.substr(0, 2002)` below is that row alone. The full
  // list breaks both limits, but only its number of rows is expected to be told.
  for (int more = 1; more < 2000; ++more) rows += R"(, "#")";
  std::string vertices = "{}";
  for (int more = 1; more < 300'000; ++more) vertices += ",{}";
  const auto tiles = [](const std::string& layer) {
    return R"({"type": "Tilemap", "tiles": {"legend": {"#": {"type": "Tile"}}, "layers": [)" +
           layer + "]}}";
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {component(R"({"type": "SBSGrid", "GridSize": [46340, 46340]})"),
       "SBSGrid.GridSize[0]: 46340 is out of range: it may be from 0 to 1,024"},
      {component(R"({"type": "SBSGrid", "Cells": {"W": 46340, "H": 2, "Rle": "1:4"}})"),
       "SBSGrid.Cells.W: 46340 is out of range: it may be from 0 to 1,024"},
      {component(R"({"type": "SBSEntityPart", "OccSize": [3, 46340]})"),
       "SBSEntityPart.OccSize[1]: 46340 is out of range"},
      {component(R"({"type": "SBSHouseGridBuilder", "WallHeight": 2147483647})"),
       "SBSHouseGridBuilder.WallHeight: 2147483647 is out of range: it may be from 0 to 256"},
      {component(R"({"type": "SBSHouseGridBuilder", "WallHeight": -3})"),
       "SBSHouseGridBuilder.WallHeight: -3 is out of range"},
      {component(R"({"type": "SBSWorldZoneEditRoot", "GroundRect": [0, 0, 2147483647, 1]})"),
       "SBSWorldZoneEditRoot.GroundRect[2]: 2147483647 is out of range"},
      {component(tiles(R"({"rows": [)" + rows + "]}")),
       "Tilemap.tiles.layers[0].rows: the list has 2000 items, and may have at most 1,024"},
      {component(tiles(R"({"rows": [)" + rows.substr(0, 2002) + "]}")),
       "Tilemap.tiles.layers[0].rows[0]: the text has 2000 bytes, and may have at most 1,024"},
      {component(R"({"type": "MeshFilter", "mesh": {"vertices": [)" + vertices + "]}}"),
       "MeshFilter.mesh.vertices: the list has 300000 items, and may have at most 262,144"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A file for each case, so that one refusal cannot hide another.
    WriteSource(Format("package/Assets/Big/Big{0}.json", i), cases[i].first);
  }
  const Problems problems = Check();
  ASSERT_EQ(problems.size(), cases.size()) << ::testing::PrintToString(problems);
  // Problem i is compared with case i, so the problems must come in the order of the files, Big0
  // to Big8. With single digits, the order of the names is that of the numbers; a "Big10" would
  // sort before "Big2".
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_THAT(problems[i],
                HasSubstr(Format("Assets/Big/Big{0}.json: Big{0}: ", i) + cases[i].second));
  }
}

TEST_F(ContentCheckTest, AShaderIsCompiledWhereverItsRecordStands) {
  const std::string broken = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = vec3(1.0); }
)";
  WriteSource("app/Resources/Shaders/Glow.json", R"({"fragment": "./glow.frag"})");
  WriteSource("app/Resources/Shaders/glow.frag", broken);
  // This record stands inside another object and reaches the shader in the app's resources through
  // "builtin:". It names the same broken file as Glow.json, and the file is still told once.
  WriteSource("package/Assets/Fx/Tint.json",
              R"({"shader": {"fragment": "builtin:Shaders/glow.frag"}})");
  WriteSource("package/Assets/Fx/Fine.json", R"({"fragment": "./fine.frag"})");
  WriteSource("package/Assets/Fx/fine.frag", R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = vec4(1.0); }
)");
  const Problems problems = Check();
  ASSERT_EQ(problems.size(), 1) << ::testing::PrintToString(problems);
  EXPECT_THAT(problems.front(),
              HasSubstr("app/Resources/Shaders/glow.frag: does not compile: line 4: 'assign'"));
}

TEST_F(ContentCheckTest, ACompilerThatCannotFinishAShaderIsStoppedAtItsBudget) {
  // Each macro doubles the one before: a few lines that expand without end, or, at 20, to a
  // million terms, which the compiler expands in a second with more than 32 MiB.
  const auto bomb = [](int macros) {
    std::string text =
        "#version 300 es\nprecision mediump float;\nout vec4 color;\n#define A0 1.0\n";
    // With 2 macros, A2 is (A1+A1) and each A1 is (A0+A0), which gives four terms. n macros give
    // 2^n: 1,048,576 at 20 and about 550 billion at 39.
    for (int macro = 1; macro <= macros; ++macro)
      text += Format("#define A{0} (A{1}+A{1})\n", macro, macro - 1);
    return text + "void main() { color = vec4(A" + std::to_string(macros) + "); }\n";
  };
  struct Case {
    int macros;
    ShaderBudget budget;
    std::string problem;
  };
  // Each case tightens one limit and leaves the other at its default, so the problem shows which
  // one stopped the compiler.
  for (const auto& [macros, budget, problem] : {
           Case{39,
                {.cpuSeconds = 1},
                "bomb.frag: compiling it took more than 1 s of the processor"},
           Case{20, {.bytes = 32 << 20}, "with at most 32 MiB to use"},
       }) {
    WriteSource("app/Resources/Shaders/bomb.frag", bomb(macros));
    Problems problems;
    // Called directly, since Check takes no budget. The second argument is the name under which
    // the problem is told.
    CheckFragmentShader(source / "app/Resources/Shaders/bomb.frag", "bomb.frag", problems, budget);
    EXPECT_THAT(problems, testing::ElementsAre(HasSubstr(problem)));
  }
}

TEST_F(ContentCheckTest, ATemplateWhoseMakingPassesTheWorkersLimitsIsToldByItsFile) {
  WriteSource("package/Assets/Game/Endless.json", R"({"components": [{"type": "Endless"}]})");
  WriteSource("package/Assets/Game/Later.json", R"({"components": [{"type": "Mark"}]})");
  // Making Endless.json uses up its second of processor time. The line for Later.json shows that
  // the other file is still read and checked.
  const ContentReading reading =
      ReadContent(source, Testing::ModuleImageFile("first"), {.cpuSeconds = 1});
  EXPECT_EQ(
      reading.problems,
      (Problems{R"(package/Assets/Game/Later.json: Later: components[0].type: unknown type "Mark")",
                "package/Assets/Game/Endless.json: making it took more than 1 s of the "
                "processor"}));
}

TEST_F(ContentCheckTest, TheTypesThatTheModuleAddsAreKnown) {
  // The same file is checked twice: without a module its type is unknown, and with the module
  // "first" it has no problem.
  WriteSource("package/Assets/Game/Flag.json",
              R"({"components": [{"type": "Marker", "note": "here"}]})");
  EXPECT_EQ(
      Check(),
      Problems{
          R"(package/Assets/Game/Flag.json: Flag: components[0].type: unknown type "Marker")"});
  EXPECT_EQ(Check(Testing::ModuleImageFile("first")), Problems{});
  Publish();
  // Looked up after both a check with the module and a publish, since either could have left the
  // type registered here.
  EXPECT_FALSE(Types::All().contains("Marker")) << "the publisher's own process loads no module";
}

TEST_F(ContentCheckTest, AModuleThatCrashesTheLoaderIsRefusedByTheCheckThatOutlivesIt) {
  const Path module = folder / "damaged.image";
  for (const auto& [name, image, problem] : Testing::ModulesThatCrashTheLoader()) {
    WriteFile(module, image);
    // The check runs as its own process, so that a crash there would not end the test. Exit code 1
    // and the printed problem show that it lived on to refuse the module.
    Testing::Process check("quarn-content", {"check", source, "--module", module});
    EXPECT_EQ(check.WaitForExit(), 1) << name;
    EXPECT_THAT(check.Output(), HasSubstr(module.string() + ": loading it as a player would "))
        << name;
    EXPECT_THAT(check.Output(), HasSubstr(problem + "\n")) << name;
  }
}

}  // namespace
