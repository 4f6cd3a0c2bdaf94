// The SDK's consent and privacy screen through the real pointer path: the banner's Accept answers
// it, its Settings opens the page with the shipped privacy text, the page's Close calls back, and
// nothing below takes a press meanwhile.
#include "platform/ui/privacy_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/devices/publisher_sdk.h"
#include "ui_test_support.h"

namespace sj {
namespace {

// Drives the privacy screen by clicks at screen positions, with a full-screen button underneath
// that counts the presses reaching it. A test asks PublisherSdk for the banner or the settings,
// runs frames so that the screen can follow, presses one of its buttons and reads the outcome back
// from the SDK. JoinParagraphs is checked apart from that, from a table and without a scene.
class PrivacyScreenTest : public testing_ui::UiFixture {
 protected:
  PrivacyScreenTest() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    scene.SetHeadless(false);  // someone to answer the banner
    UiCanvas& game = MakeCanvas(30, "Game");
    below = &MakeButton(game, "Below", {0.5f, 0.5f}, {1080, 1920});
    below->OnClick.Subscribe([this] { ++pressesBelow; });
    screen = &CreatePrivacyScreen(scene);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A failed assertion here returns from Press only, so the calling test goes on. The click goes
  // to the button's place on screen and not to the button itself, so anything covering it would
  // take the press.
  void Press(const Ref<UiButton>& button) {
    ASSERT_TRUE(button && button.Get()->Object().ActiveInHierarchy());
    Click(button.Get()->Object().GetComponent<UiRect>()->ScreenRect().Center());
    Frames(2);
  }

  LogCapture capture;
  UiButton* below = nullptr;
  int pressesBelow = 0;
  PrivacyScreen* screen = nullptr;
};

TEST_F(PrivacyScreenTest, ItOpensOnlyWhileTheSdkShowsSomething) {
  EXPECT_FALSE(screen->IsOpen());
  Click({540, 960});
  EXPECT_EQ(pressesBelow, 1);
  PublisherSdk::ShowConsentBanner(scene);
  Frames(30);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_TRUE(screen->ConsentCard->ActiveSelf());
  EXPECT_FALSE(screen->SettingsPage->ActiveSelf());
  // The button below spans the whole 1080x1920 screen, so this point would count a second press if
  // the click got through.
  Click({540, 1700});
  EXPECT_EQ(pressesBelow, 1) << "the game below takes no press while it is open";
  Press(screen->AcceptButton);
  Frames(30);
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_EQ(PublisherSdk::GetConsent(scene), ConsentAnswer::Accepted);
}

TEST_F(PrivacyScreenTest, SettingsShowTheShippedTextAndCloseAnswersTheBanner) {
  PublisherSdk::ShowConsentBanner(scene);
  Frames(30);
  Press(screen->SettingsButton);
  EXPECT_TRUE(screen->SettingsPage->ActiveSelf());
  EXPECT_FALSE(screen->ConsentCard->ActiveSelf()) << "the page stands in for the banner";
  const std::string& text = screen->PrivacyText->Text();
  EXPECT_NE(text.find("Springjab privacy"), std::string::npos) << text;
  EXPECT_EQ(text.find(" \n"), std::string::npos) << "lines joined into paragraphs";
  Press(screen->CloseButton);
  Frames(30);
  EXPECT_FALSE(screen->IsOpen());
  // Leaving through the page is recorded as Reviewed, not as Accepted.
  EXPECT_EQ(PublisherSdk::GetConsent(scene), ConsentAnswer::Reviewed);
}

TEST_F(PrivacyScreenTest, ItsCloseButtonCallsTheGameBackOnce) {
  int closed = 0;
  PublisherSdk::ShowPrivacySettings(scene, [&] { ++closed; });
  Frames(30);
  ASSERT_TRUE(screen->IsOpen());
  Press(screen->CloseButton);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(PublisherSdk::IsPrivacySettingsShown(scene));
}

TEST_F(PrivacyScreenTest, AMissingPrivacyFileIsNamedAndThePageSaysWhere) {
  // Set before the settings are shown, so that the missing file is the one the page tries to read.
  screen->PrivacyFile = std::filesystem::temp_directory_path() / "springjab-no-such-privacy.txt";
  PublisherSdk::ShowPrivacySettings(scene, nullptr);
  Frames(2);
  EXPECT_TRUE(capture.Contains("springjab-no-such-privacy.txt"));
  EXPECT_NE(screen->PrivacyText->Text().find("springjab-no-such-privacy.txt"), std::string::npos);
}

struct ParagraphCase {
  const char* Text;
  const char* Joined;
};

class JoinParagraphsTest : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(JoinParagraphsTest, LoneLineBreaksBecomeSpacesAndBlankLinesStay) {
  EXPECT_EQ(JoinParagraphs(GetParam().Text), GetParam().Joined);
}

// The third text keeps the blank line after a, turns the break between b and c into a space and
// loses its final break. The last one shows that a whole run of trailing breaks goes, blank lines
// included.
INSTANTIATE_TEST_SUITE_P(
    Texts, JoinParagraphsTest,
    ::testing::Values(ParagraphCase{"", ""}, ParagraphCase{"one\ntwo", "one two"},
                      ParagraphCase{"a\n\nb\nc\n", "a\n\nb c"},
                      ParagraphCase{"end\n\n\n", "end"}));

}  // namespace
}  // namespace sj
