/*
 * Checks the reference text that TypeReference builds from the registered types, and the notation
 * of its default values. Step and Walker supply known fields, whose rows are compared word for
 * word. WriteAuthored is then tried on single values. The last test sends the defaults of all
 * registered types through Write, Parse and Read, so a type added anywhere in this binary is
 * covered as well.
 */
#include "content/type_reference.h"

#include "engine/animation/curve.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/asset_source.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using namespace Quarn::Content;
using testing::HasSubstr;

// A record and not a component: it is never registered, and gets its section under "Records"
// because a field of Walker holds it. Its empty optional is shown as null.
struct Step {
  std::string name;
  std::optional<Vec3> at;

  static void Describe(Fields<Step>& fields) {
    fields.Add("name", &Step::name);
    fields.Add("at", &Step::at);
  }
};

class Walker : public Component {
 public:
  std::vector<Step> route = {{"door", Vec3(1, 2, 0)}};
  Ref<SceneObject> leader;
  Color shade = *Color::Parse("#ff8000");
  Platform platform = Platform::Android;

  static void Describe(Fields<Walker>& fields) {
    // The former names appear in the order of these calls.
    fields.Add("route", &Walker::route).Formerly("path").Formerly("way");
    fields.Add("leader", &Walker::leader);
    fields.Add("shade", &Walker::shade);
    fields.Add("platform", &Walker::platform);
  }
};
// Registering also puts Walker among Types::All(), so the last test reads its defaults back too.
ENGINE_REGISTER_TYPE(Walker);

using TypeReferenceTest = Testing::EngineTest;

TEST_F(TypeReferenceTest, ATypeShowsItsFieldsKindsDefaultsAndFormerNamesAndItsRecords) {
  const std::string reference = TypeReference();
  EXPECT_THAT(reference, HasSubstr(R"(### `Walker`

A component.

| field | kind | default | formerly |
|---|---|---|---|
| `route` | list of `Step` | `[{"name": "door", "at": [1, 2, 0]}]` | `path`, `way` |
| `leader` | path to a `SceneObject` | `null` |  |
| `shade` | colour | `"#ff8000"` |  |
| `platform` | one of Desktop, Android, IPhone | `"Android"` |  |
)"));
  EXPECT_THAT(reference, HasSubstr(R"(### `Step`

| field | kind | default | formerly |
|---|---|---|---|
| `name` | text | `""` |  |
| `at` | [x, y] or [x, y, z] or null | `null` |  |
)"));
  // Components stand before the heading of the records, and records after it.
  EXPECT_LT(reference.find("### `Walker`"), reference.find("## Records"));
  EXPECT_GT(reference.find("### `Step`"), reference.find("## Records"));
  EXPECT_EQ(reference, TypeReference());
  // As the player has them: the engine's and the core's, though this test uses neither.
  EXPECT_THAT(reference, HasSubstr("### `Camera`"));
  EXPECT_THAT(reference, HasSubstr("### `GButton`"));
}

TEST_F(TypeReferenceTest, ValuesAreWrittenAsContentWritesThem) {
  // Four equal components shrink to one number, so the first key becomes [0, 2], its time and then
  // its value. The second has to list all four.
  const std::vector<Curve::Key> keys = {{0, Vec4(2)}, {0.5F, {1, 2, 3, 4}}};
  // A colour is written in hex only if its channels are whole bytes: 0.5 * 255 is 127.5, and 2 is
  // beyond 255, so both become lists. The map comes out sorted by key, whatever order it was
  // filled in.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {WriteAuthored(0.1F), "0.1"},
      {WriteAuthored(-3), "-3"},
      {WriteAuthored(std::string("say \"hi\"|")), R"("say \"hi\"|")"},
      {WriteAuthored(*Color::Parse("#ff800080")), R"("#ff800080")"},
      {WriteAuthored(Color{0.5F, 1, 1, 1}), "[0.5, 1, 1, 1]"},  // 0.5 is no byte's value
      {WriteAuthored(Color{2, 1, 1, 1}), "[2, 1, 1, 1]"},
      {WriteAuthored(Insets{4, 4, 4, 4}), "4"},
      {WriteAuthored(Insets{1, 2, 3, 4}), "[1, 2, 3, 4]"},
      {WriteAuthored(keys), "[[0, 2], [0.5, 1, 2, 3, 4]]"},
      {WriteAuthored(std::map<std::string, std::vector<int>>{{"b", {}}, {"a", {1, 2}}}),
       R"({"a": [1, 2], "b": []})"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
  // JSON has no number for infinity, so writing one is an error.
  EXPECT_ERROR(WriteAuthored(std::numeric_limits<float>::infinity()), Format, "no form");
}

/// Every default of every type that content can name reads back into what was written, so what
/// the reference shows is what content would write.
TEST_F(TypeReferenceTest, EveryDefaultReadsBackAsItWasWritten) {
  for (const auto& [name, type] : Types::All()) {
    const std::shared_ptr<Authored> blank = type->create();
    const std::shared_ptr<Authored> read = type->create();
    // A cast to void* gives the address of the whole object, which may differ from that of its
    // Authored base. The fields take their owner as such an untyped pointer, for writing and for
    // reading.
    void* owner = dynamic_cast<void*>(read.get());
    for (const auto& field : type->fields().All()) {
      const std::string written = field->Write(dynamic_cast<const void*>(blank.get()));
      // The written text is wrapped in a small document, such as {"value": "#ff8000"}, so that it
      // passes through the same parser as content.
      const auto file = AuthoredValue::Parse(
          {name + ".json", R"({"value": )" + written + "}", BuiltInResources()});
      SCOPED_TRACE(name + "." + field->names.front() + " = " + written);
      field->Read(owner, file.Member("value"));
      // Compares the two texts, so the field types need no equality of their own.
      EXPECT_EQ(field->Write(owner), written);
    }
  }
}

}  // namespace
