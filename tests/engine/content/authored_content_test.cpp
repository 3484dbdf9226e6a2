/*
 * Reads objects, scenes and assets from JSON and checks both what comes out and how mistakes are
 * reported. Small component and asset types describe their fields by name, and the reader fills
 * them from files that the tests write first. Faults name the file and the place within it.
 * Further tests hold the reader to bounds on memory, nesting, object counts and repeated reads.
 */
#include <new>
#include <optional>

#include "engine/content/asset_source.h"
#include "engine/content/content_problems.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "support/engine_test.h"
#include "support/memory.h"

namespace Engine {
namespace {

// An asset that can refer to another of its kind, which lets a test make two files refer to each
// other.
class Recipe : public Asset {
 public:
  int eggs = 0;
  std::shared_ptr<Recipe> side;

  static void Describe(Fields<Recipe>& fields) {
    fields.Add("eggs", &Recipe::eggs);
    fields.Add("side", &Recipe::side);
  }
};
ENGINE_REGISTER_TYPE(Recipe);

// A plain struct with a reference inside, so that references are also followed through a list of
// nested values.
struct Link {
  Ref<Component> to;

  static void Describe(Fields<Link>& fields) { fields.Add("to", &Link::to); }
};

class Labelled : public Component {
 public:
  std::string label;

  static void Describe(Fields<Labelled>& fields) {
    // The fixture's file still says "title", and its text ends up in label.
    fields.Add("label", &Labelled::label).Formerly("title");
  }
};

class Cook : public Labelled {
 public:
  Ref<SceneObject> pan;
  std::vector<Link> links;
  std::shared_ptr<Recipe> recipe;
  Platform platform = Platform::Desktop;
  // Left out of Describe, so neither a file nor a clone carries it over.
  int unauthored = 0;

  static void Describe(Fields<Cook>& fields) {
    // Brings in the fields of the base. Without it a Cook would not know "label" or "title".
    fields.Include<Labelled>();
    fields.Add("pan", &Cook::pan);
    fields.Add("links", &Cook::links);
    fields.Add("recipe", &Cook::recipe);
    fields.Add("platform", &Cook::platform);
  }
};
ENGINE_REGISTER_TYPE(Cook);

/// A value that needs more memory than the device has, as the allocator answers it.
struct Boulder {};

// Throws what a failed allocation throws, so a test can check the report without using up memory.
void ReadAuthored(const AuthoredValue& /*from*/, Boulder& /*to*/) { throw std::bad_alloc(); }
FieldKind FieldKindOf(std::type_identity<Boulder> /*boulder*/) { return {"boulder"}; }
std::string WriteAuthored(const Boulder& /*boulder*/) { return "null"; }

class Quarry : public Component {
 public:
  std::vector<Boulder> boulders;

  static void Describe(Fields<Quarry>& fields) { fields.Add("boulders", &Quarry::boulders); }
};
ENGINE_REGISTER_TYPE(Quarry);

struct Tally {
  std::vector<int> marks;
  Vec2i plot;
  std::vector<std::string> rows;

  static void Describe(Fields<Tally>& fields) {
    fields.Add("marks", &Tally::marks);
    // The range holds for each number of the pair, and a fault names the one that breaks it, as in
    // plot[1].
    fields.Add("plot", &Tally::plot).Within(0, 100);
    // The limit counts twice: the list may have 3 items, and each text in it 3 bytes.
    fields.Add("rows", &Tally::rows).Longest(3);
  }
};

/// Files in memory, which counts how often each is read.
class CountingSource : public AssetSource {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;

  bool Contains(const std::string& path) const override { return files.contains(path); }

 private:
  std::string ReadBytes(const std::string& path) override {
    // Counts before the lookup, so an attempt to read a file that is not there counts too.
    ++reads[path];
    return files.at(path);
  }
};

class AuthoredContent : public Testing::EngineTest {
 public:
  AuthoredContent() {
    WriteResource("Kitchen/Omelette.json", R"({"eggs": 3})");
    // References are paths from the object that holds them: "Pan" is its child, and "/:Cook" is
    // the Cook on the topmost object.
    WriteResource("Kitchen/Cook.json", R"({
      "components": [{"type": "Cook", "title": "chef", "pan": "Pan", "recipe": "./Omelette",
                      "platform": "Android", "links": [{"to": "Pan"}, {"to": "/:Cook"}]}],
      "children": [{"name": "Pan"}]})");
  }
};

TEST_F(AuthoredContent, AnInstanceRefersToItsOwnObjectsAndSharesItsAssets) {
  const auto source = BuiltInResources().Load<Template>("Kitchen/Cook");
  const Ref<SceneObject> object = source->Instantiate();
  const Ref<Cook> cook = object->GetComponent<Cook>();
  EXPECT_EQ(object->name, "Cook");
  EXPECT_EQ(cook->label, "chef");
  EXPECT_EQ(cook->platform, Platform::Android);
  EXPECT_EQ(cook->pan, object->Find("Pan"));
  // The field takes any Component and the path names just an object, so it gets the object's
  // transform.
  EXPECT_EQ(cook->links[0].to.Get(), &cook->pan->GetTransform());
  EXPECT_EQ(cook->links[1].to.Get(), cook.Get());
  // Both spellings of the path, with "./" and with the extension, give the same shared asset and
  // not a copy.
  EXPECT_EQ(cook->recipe, BuiltInResources().Load<Recipe>("Kitchen/Omelette.json"));
  EXPECT_EQ(cook->recipe->eggs, 3);

  // Points pan outside the object. The clone keeps such a reference, while one to a part of the
  // original leads to the same part of the clone.
  const Ref<SceneObject> outsider = cook->pan = SceneObject::Create("outsider");
  cook->unauthored = 5;
  const Ref<Cook> clone = object->Clone()->GetComponent<Cook>();
  EXPECT_EQ(clone->pan, outsider);
  EXPECT_EQ(clone->links[1].to.Get(), clone.Get());
  EXPECT_EQ(clone->unauthored, 0);
}

TEST_F(AuthoredContent, ASceneUsesTemplatesAndOverridesThem) {
  WriteResource("Scenes/dinner.json", R"({"objects": [
    {"name": "Head", "template": "Kitchen/Cook", "position": [1, 2], "layer": "UI",
     "overrides": {".:Cook": {"pan": "/Wok", "recipe": {"eggs": 1}}, "Pan": {"active": false}}},
    {"name": "Wok"}]})");
  Scenes::Load("dinner");
  const Ref<Cook> cook = Scenes::FindComponent<Cook>();
  EXPECT_EQ(cook->label, "chef");
  // Head comes before Wok in the file, so references are resolved once both objects exist.
  EXPECT_EQ(cook->pan, Scenes::Find("Wok"));
  // The override writes a recipe in place of a path, so this cook has its own with 1 egg, not the
  // 3 of the shared file.
  EXPECT_EQ(cook->recipe->eggs, 1);
  EXPECT_EQ(cook->Owner().layer, 1);
  EXPECT_EQ(cook->GetTransform().Position(), Vec3(1, 2, 0));
  // The override switched Pan off, and Find passes over inactive objects.
  EXPECT_FALSE(Scenes::Find("Head/Pan"));
}

TEST_F(AuthoredContent, WhatIsWrongIsNamedWithItsFileAndPlace) {
  WriteResource("Loop.json", R"({"children": [{"template": "Loop"}]})");
  // The number is more than an int can hold, which is at most 2,147,483,647.
  WriteResource("Burnt.json", R"({"eggs": 3000000000})");
  WriteFile(host.appFolder / "Secret.json", "{}");
  // The empty first child puts the cook at index 1, so that the place in the error, Spawned/[1],
  // has to be counted.
  const auto cook = [](const std::string& fields) {
    return R"({"children": [{}, {"components": [{"type": "Cook", )" + fields + "}]}]}";
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{", "Spawned.json: "},
      {std::string(100'000, '['), "nested too deeply"},
      {R"({"colour": 1})", R"(Spawned.json: Spawned: colour: unknown field "colour")"},
      {R"({"components": [{"type": "Baker"}]})", R"(components[0].type: unknown type "Baker")"},
      {R"({"components": [{"type": "Recipe"}]})", "components[0]: Recipe is not a component"},
      {R"({"position": [1]})", "position: expected 3 numbers, found 1"},
      {R"({"template": "Loop"})",
       "a chain of files leads back to its first: Loop.json → Loop.json"},
      {R"({"overrides": {".": {"template": "Loop"}}})", "an override cannot have a \"template\""},
      {cook(R"("label": 3)"),
       "Spawned.json: Spawned/[1]: Cook.label: expected a text, found number"},
      {cook(R"("platform": "Toaster")"), "is none of Desktop, Android, IPhone"},
      {cook(R"("links": [{"to": "../Lid"}])"), R"(links[0].to: there is no Component at "../Lid")"},
      {cook(R"("recipe": "Burnt")"), "recipe: Burnt.json at eggs: the number is out of range"},
      {cook(R"("recipe": "../Secret.json")"), R"(recipe: there is no asset "../Secret.json")"},
  };
  for (const auto& [json, expected] : cases) EXPECT_ERROR(Spawn(json), Content, expected);
  // A refused text leaves no objects behind, not even those before the faulty one.
  EXPECT_EQ(SceneObject::LiveCount(), 0);

  WriteResource("Scenes/bad.json",
                R"({"objects": [{"components": [{"type": "Cook", "pan": ".."}]}]})");
  EXPECT_ERROR(Scenes::Load("bad"), Content, R"(pan: there is no SceneObject at "..")");
}

TEST_F(AuthoredContent, TheItemsOfALongListUnderALongNameShareThatName) {
  // With 20,001 items, a copy of this name of 16 KB for each would come to about 320 MB.
  const std::string name(16 * 1024, 'n');
  std::string text = R"({")" + name + R"(": [0)";
  for (int item = 0; item < 20'000; ++item) text += ",0";
  text += "]}";
  const AuthoredValue top = AuthoredValue::Parse({"Long.json", text, BuiltInResources()});

  std::optional<AuthoredItems> items;
  EXPECT_LT(Testing::PeakGrowth([&] { items = top.Member(name).Items(); }), 64 << 20)
      << "bytes, where a copy of the name each would take 320 megabytes";
  // An item still gives its full place when it is asked, made from the shared name and its own
  // index.
  EXPECT_ERROR(items->back().AsText(), Content, name + "[20000]: expected a text, found number");
}

TEST_F(AuthoredContent, AValuePastItsFieldsLimitsIsRefusedAtItsPlace) {
  std::string longest = "[0";
  // The list starts with one item and the loop adds as many as are allowed, so it is one too long:
  // 1,048,577.
  for (std::size_t item = 0; item < AuthoredValue::kLongestList; ++item) longest += ",0";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"plot": [3, 101]})",
       "Tally.json at plot[1]: 101 is out of range: it may be from 0 to 100"},
      {R"({"plot": [-1, 3]})", "plot[0]: -1 is out of range"},
      {R"({"rows": ["", "", "", ""]})", "rows: the list has 4 items, and may have at most 3"},
      {R"({"rows": ["abcd"]})", "rows[0]: the text has 4 bytes, and may have at most 3"},
      {R"({"marks": )" + longest + "]}",
       "marks: the list has 1048577 items, and one may have at most 1,048,576"},
  };
  for (const auto& [json, expected] : cases) {
    // While this object lives, mistakes are noted in it instead of thrown, so Read returns and the
    // fault can be looked up.
    ContentProblems noted;
    Tally tally;
    FieldsOf<Tally>().Read(&tally, AuthoredValue::Parse({"Tally.json", json, BuiltInResources()}));
    ASSERT_EQ(noted.Lines().size(), 1) << json.substr(0, 100);
    EXPECT_THAT(noted.Lines().front(), ::testing::HasSubstr(expected));
    // Holds for the other cases too, as they give no plot and it keeps its default.
    EXPECT_EQ(tally.plot, Vec2i()) << "a value past the limits is not kept";
  }
}

TEST_F(AuthoredContent, ReadingALongListTakesAtMostTwiceTheMemoryOfItsJson) {
  std::string text = R"({"marks": [0)";
  for (int item = 1; item < 1'000'000; ++item) text += ",0";
  text += "]}";

  std::optional<AuthoredValue> top;
  // Measures the parsed JSON alone, as the yardstick for the read below.
  const std::int64_t json = Testing::PeakGrowth(
      [&] { top = AuthoredValue::Parse({"Tally.json", text, BuiltInResources()}); });
  Tally tally;
  const std::int64_t read = Testing::PeakGrowth([&] { FieldsOf<Tally>().Read(&tally, *top); });
  EXPECT_EQ(tally.marks.size(), 1'000'000);
  // Growing a vector holds the old and the new block for a moment, so the peak is what matters and
  // not just the final size.
  EXPECT_LE(read, 2 * json) << "bytes, where the JSON took " << json;
}

TEST_F(AuthoredContent, RunningOutOfMemoryIsAContentErrorOfTheFileAndTheField) {
  // The allocation error comes from deep within the read, and is turned into a content error that
  // names the object and the field.
  EXPECT_ERROR(Spawn(R"({"children": [{"components": [{"type": "Quarry", "boulders": [{}]}]}]})"),
               Content, "Spawned.json: Spawned/[0]: Quarry.boulders: there is not enough memory");
}

TEST_F(AuthoredContent, TemplatesWithinTemplatesCannotExhaustTheStack) {
  // Each file puts its template 95 children deep, so the chain asks for 60 * 95 = 5,700 levels.
  // The depth has to be limited before the calls that follow it use up the stack.
  for (int file = 0; file < 60; ++file) {
    std::string json = R"({"template": "Doll)" + std::to_string(file + 1) + R"("})";
    for (int level = 0; level < 95; ++level) json.insert(0, R"({"children": [)").append("]}");
    WriteResource("Doll" + std::to_string(file), json);
  }
  EXPECT_ERROR(BuiltInResources().Load<Template>("Doll0"), Content, "nested too deeply");

  // A chain of files, each the template of the next, that does not lead back.
  for (int file = 0; file < 70; ++file) {
    WriteResource("Link" + std::to_string(file) + ".json",
                  R"({"template": "Link)" + std::to_string(file + 1) + R"("})");
  }
  // Link64 is the 65th file, since the names start at 0. The chain is cut there, so it does not
  // matter that Link70 is never written.
  EXPECT_ERROR(BuiltInResources().Load<Template>("Link0"), Content,
               "Link64.json is nested in more than 64 files that refer each to the next");
}

TEST_F(AuthoredContent, ATemplateThatWouldMakeTooManyObjectsIsRefusedAtOnce) {
  for (const auto& [name, json] : Testing::DoublingTemplates("")) WriteResource(name, json);
  // The count is checked from the templates while they load, before any object is made, as the
  // check for no live objects below confirms.
  EXPECT_ERROR(BuiltInResources().Load<Template>("T0"), Content,
               R"(T14.json: T14: children[1].template: with "T15" this makes more than 100000)");
  EXPECT_EQ(SceneObject::LiveCount(), 0);
}

// Each recipe holds the other by a shared pointer, so once both are linked, neither would be freed
// by its count alone.
TEST_F(AuthoredContent, ARecordInACycleWithAFaultyOneIsRefusedTooAndNeitherLeaks) {
  WriteResource("Main.json", R"({"side": "Salad", "eggs": "many"})");
  WriteResource("Salad.json", R"({"side": "Main"})");
  EXPECT_ERROR(BuiltInResources().Load<Recipe>("Main"), Content, "Main.json at eggs");
  // Salad has no fault of its own, but it is refused with the error of Main. Otherwise it would be
  // handed out with a side that could not be read.
  EXPECT_ERROR(BuiltInResources().Load<Recipe>("Salad"), Content, "Main.json at eggs");
}

TEST_F(AuthoredContent, AFileThatFailsWhileEveryMistakeIsNotedIsReadOnce) {
  CountingSource source;
  source.files = {
      {"Broken.json", R"({"children": [)"},
      {"Uses.json", R"({"children": [{"template": "Broken"}, {"template": "Broken"}]})"},
      {"AlsoUses.json", R"({"children": [{"template": "Broken"}]})"}};
  source.HoldAll(true);
  ContentProblems problems;
  // With the problems object alive, a failed load does not throw, so the loop goes on to the
  // second file.
  for (const char* path : {"Uses", "AlsoUses"}) source.Load<Template>(path);
  ASSERT_EQ(problems.Lines().size(), 1);
  EXPECT_THAT(problems.Lines()[0], testing::StartsWith("Broken.json: "));
  // Three references in two files lead to Broken.json. Its failure is remembered, so it is neither
  // read nor reported again.
  EXPECT_EQ(source.reads["Broken.json"], 1);
}

}  // namespace
}  // namespace Engine
