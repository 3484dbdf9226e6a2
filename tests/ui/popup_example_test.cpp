/*
 * Plays the documentation's example popup from the JSON in the docs folder and clicks through it
 * as a user would. The second test demands that the page quotes both example files, so whoever
 * edits the JSON or the header must copy the change into the page.
 */
#include "engine/base/files.h"
#include "popup-example/greeting_popup.h"
#include "support/canvas_test.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using testing::HasSubstr;

const Path kExample = Path(QUARN_DOCS_DIR) / "popup-example";

using PopupExampleTest = Testing::CanvasTest;

TEST_F(PopupExampleTest, TheGreetingShowsItsMessageUntilItsButtonAnswersConfirm) {
  WriteResource("Example/Greeting.json", ReadFile(kExample / "Greeting.json"));
  const auto popup = Await(BasePopup::Create<GreetingPopup>("Example/Greeting.json", true));
  EXPECT_FALSE(Find("Greeting")->ActiveSelf());

  auto answer = popup->Greet("你好");
  StepSeconds(0.5);
  EXPECT_TRUE(Find("Greeting")->ActiveSelf());
  EXPECT_EQ(Get<Label>("Greeting/Panel/Message")->Text(), "你好");
  ClickAt({5, 5});  // beside the panel
  EXPECT_FALSE(answer.IsDone());

  Click("Greeting/Panel/Ok");
  EXPECT_EQ(answer.Result(), PopupResult::Confirm);
  EXPECT_FALSE(Find("Greeting")->ActiveSelf());
}

TEST_F(PopupExampleTest, ItsPageShowsItsFilesAsTheyAre) {
  const std::string page = ReadFile(Path(QUARN_DOCS_DIR) / "popup-example.md");
  for (const char* file : {"Greeting.json", "greeting_popup.h"}) {
    // An exact substring match: a changed space or line end already fails it.
    EXPECT_THAT(page, HasSubstr(ReadFile(kExample / file))) << file;
  }
}

}  // namespace
