/*
 * Covers the string table, from its CSV file through the lookups to the label component, and the
 * manager that orders the world and UI cameras. The string tests write a table and load it with
 * Init before they look anything up, except where a missing table is the point. The camera tests
 * build a small scene, start the manager and read the drawing order.
 */
#include "boot/services/camera_mgr.h"
#include "boot/services/loc_label.h"
#include "boot/services/loc_string_mgr.h"
#include "engine/canvas/label.h"
#include "engine/render/camera.h"
#include "support/canvas_test.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

class LocStringsTest : public Testing::EngineTest {
 public:
  void Load(const std::string& table) {
    WriteFile(host.StreamingAssetsFolder() / "LocStrings/cn.csv", table);
    Await(LocStringMgr::Init());
  }
};

TEST_F(LocStringsTest, TakesRowsAsTheyStandAndStopsAtOneWithoutATemplate) {
  // The later A replaces the earlier, its leading space stays and the third column is ignored.
  // "Empty|" has a template of no characters, but the blank line has none at all and stops the
  // load. Rows before it remain, Late is not reached.
  EXPECT_ERROR(Load("A|old\nA| 你好 {0}|note\nEmpty|\n\nLate|x\n"), Content, "no template");
  EXPECT_EQ(LocStringMgr::Get("A", 3), " 你好 3");
  EXPECT_EQ(LocStringMgr::GetRaw("Empty"), "");
  EXPECT_ERROR(LocStringMgr::Get("A"), Format, "");
  EXPECT_ERROR(LocStringMgr::GetRaw("a"), MissingKey, "\"a\"");
  EXPECT_ERROR(LocStringMgr::Get("Late"), MissingKey, "Late");
}

TEST_F(LocStringsTest, RichLookupsFallBackStepByStep) {
  // With no table loaded the rich lookup still answers with its parameters joined, while Get
  // fails.
  EXPECT_EQ(LocStringMgr::GetRich("One", "x", 2), "x2");
  EXPECT_ERROR(LocStringMgr::Get("One"), NullReference, "string table");

  Load("One|<{0}>\nThree|{0}{1}{2}\nEmpty|\nPrice|{1} {0}\n");
  // The parameters are "x" and 2. Three needs a third one, so it cannot be filled and One takes
  // its place. With a fallback that is missing too, the raw template of Three is shown.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"One", "Three", "<x>"}, {"Missing", "One", "<x>"},         {"Three", "One", "<x>"},
      {"Empty", "One", "<x>"}, {"Three", "Missing", "{0}{1}{2}"}, {"Empty", "", "x2"}};
  for (const auto& [key, fallback, expected] : cases) {
    EXPECT_EQ(LocStringMgr::GetRichOr(key, fallback, "x", 2), expected) << key << fallback;
  }
  EXPECT_EQ(LocStringMgr::GetRich("One"), "<{0}>");
  // The sprite tag is parameter 0 and the number parameter 1, so Price puts the number first. A
  // missing key gives both joined, tag first.
  EXPECT_EQ(LocStringMgr::GetSpriteNum("Price", 7, 30), R"(30 <sprite name="7">)");
  EXPECT_EQ(LocStringMgr::GetSpriteNum("Missing", "coin", 30), R"(<sprite name="coin">30)");
}

TEST_F(LocStringsTest, ALabelShowsItsKeyRawOrWithItsParameters) {
  const auto loc =
      Spawn(R"({"components": [{"type": "Label", "text": "x"}, {"type": "LocLabel"}]})")
          ->GetComponent<LocLabel>();
  // Refreshes the label, then gives the text it shows.
  const auto shown = [&] { return loc->RefreshText(), loc->GetText()->Text(); };
  EXPECT_EQ(shown(), "");
  Load("Of|{0}/{1}\n");
  loc->Key = "Of";
  EXPECT_EQ(shown(), "{0}/{1}");
  loc->ParamList = {"3", "5"};
  EXPECT_EQ(shown(), "3/5");
}

using CameraMgrTest = Testing::CanvasTest;

TEST_F(CameraMgrTest, StacksTheUiCameraOnTheWorldCameraOnce) {
  EXPECT_ERROR(Await(CameraMgr::Init()), NullReference, "CameraMgr");
  InitCameras();
  const auto world = Get<Camera>("Cameras/World");
  EXPECT_THAT(Camera::InDrawingOrder(), testing::ElementsAre(world, Get<Camera>("Cameras/UI")));
  EXPECT_EQ(world->backgroundColor, Color::Parse("#282828"));
  EXPECT_EQ(CameraMgr::Instance()->CameraDefault(), world);
  EXPECT_TRUE(CameraMgr::Instance()->CameraRigBrain());
  EXPECT_ERROR(Await(CameraMgr::Init()), DuplicateKey, "CameraMgr");
}

TEST_F(CameraMgrTest, NeedsItsTwoCamerasButNoBaseCamera) {
  // The key of the UI camera is a parameter so that the first scene can misspell it and the second
  // have it right.
  const auto cameras = [](const std::string& uiKey) {
    return Spawn(Box(
        "Cameras", {},
        {R"({"type": "CameraMgr"})",
         Hub({{uiKey, "UI:Camera"}, {"Camera_Default", "World:Camera"}})},
        {Box("UI", {}, {R"({"type": "Camera"})"}), Box("World", {}, {R"({"type": "Camera"})"})}));
  };
  const auto misspelt = cameras("Camera_Ui");
  EXPECT_ERROR(Await(CameraMgr::Init()), NullReference, "Camera");
  EXPECT_EQ(Logged("Camera_UI not found in Cameras"), 1);

  // The failed scene must be out of the way first: its manager leaves the registry and its cameras
  // go inactive. The count of 2 below is then the second scene's cameras alone.
  GameInstance::ClearWithoutDestroy();
  misspelt->SetActive(false);
  cameras("Camera_UI");
  Await(CameraMgr::Init());
  EXPECT_EQ(Camera::InDrawingOrder().size(), 2);
}

}  // namespace
