// The local publisher SDK's consent and privacy: the privacy settings call each caller back once
// when they close, and the consent banner is asked once per data directory, its answer kept in
// the store (headless runs accept it at once).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {
namespace {

class PrivacySettingsTest : public ::testing::Test {
 protected:
  PrivacySettingsTest() : capture(scene.GetLog()) { scene.GetLog().SetStderr(false); }

  Scene scene;
  LogCapture capture;
};

// Takes the scene from the fixture above and adds a bool parameter, so the same test runs with the
// privacy rules applying and not applying.
class PrivacyApplicabilityTest : public PrivacySettingsTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(PrivacyApplicabilityTest, TheAnswerIsTheSdksOnce) {
  PublisherSdk::Settings(scene).PrivacyApplies = GetParam();
  int answers = 0;
  // Starting from the opposite value means the last check can pass only if the callback really
  // delivered the answer.
  bool answer = !GetParam();
  PublisherSdk::RequestPrivacyApplicability(scene, [&](bool applies) {
    ++answers;
    answer = applies;
  });
  // No frame has run since the request, so the callback must come before
  // RequestPrivacyApplicability returns.
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answer, GetParam());
}

INSTANTIATE_TEST_SUITE_P(AppliesOrNot, PrivacyApplicabilityTest, ::testing::Bool());

TEST_F(PrivacySettingsTest, TheyCallBackOnceWhenTheyCloseAndAJoiningRequestToo) {
  int first = 0, second = 0;
  PublisherSdk::ShowPrivacySettings(scene, [&] { ++first; });
  EXPECT_TRUE(PublisherSdk::IsPrivacySettingsShown(scene));
  // A request made while the settings are open joins them: it opens nothing new, and its callback
  // waits for the same close as the first.
  PublisherSdk::ShowPrivacySettings(scene, [&] { ++second; });
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(first + second, 0) << "nothing before the close";
  PublisherSdk::ClosePrivacySettings(scene);
  // Closing what is already closed does nothing, so both counts stay at 1.
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_FALSE(PublisherSdk::IsPrivacySettingsShown(scene));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(capture.Contains("privacy: settings shown"));
  EXPECT_TRUE(capture.Contains("privacy: settings closed"));
}

TEST_F(PrivacySettingsTest, ACallbackMayOpenThemAgainAndIsCalledForThatClosingOnly) {
  int reopened = 0;
  // The callback opens the settings again while the close is still calling back. The new request
  // must wait for the next close, so the waiting callbacks have to be set apart before they are
  // called, and the reopened settings must stay open.
  PublisherSdk::ShowPrivacySettings(scene, [&] {
    PublisherSdk::ShowPrivacySettings(scene, [&] { ++reopened; });
  });
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_TRUE(PublisherSdk::IsPrivacySettingsShown(scene));
  EXPECT_EQ(reopened, 0);
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_EQ(reopened, 1);
}

TEST_F(PrivacySettingsTest, ARunThatEndsWithThemOpenCallsNoOneBack) {
  int calls = 0;
  PublisherSdk::ShowPrivacySettings(scene, [&] { ++calls; });
  // Quitting is not a close: code waiting on the settings is not resumed in a scene that is
  // ending.
  scene.Quit();
  EXPECT_EQ(calls, 0);
}

// Scenes on one data directory, as runs of the game one after the other.
class ConsentTest : public ::testing::Test {
 protected:
  // The path is a member with its own initialiser, so it is set before this body runs, although it
  // is declared further down. Removing the directory first clears what an earlier process with the
  // same id may have left.
  ConsentTest() { std::filesystem::remove_all(directory); }
  ~ConsentTest() override { std::filesystem::remove_all(directory); }

  // A windowed run on `dir` that asks for the banner; true when it shows.
  bool Run(const std::filesystem::path& dir, void (*answer)(Scene&) = nullptr) {
    // A new scene for each call means the answer can pass from one run to the next only through
    // the store in the data directory.
    Scene scene;
    scene.GetLog().SetStderr(false);
    // A headless scene accepts at once and would never show the banner.
    scene.SetHeadless(false);
    scene.SetPrefs(PreferenceStore::Open(dir.string(), scene.GetLog()));
    PublisherSdk::ShowConsentBanner(scene);
    // Read before the answer is given, because answering takes the banner down. That is why the
    // run that accepts still returns true.
    const bool shown = PublisherSdk::IsConsentBannerShown(scene);
    if (answer) answer(scene);
    return shown;
  }

  std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                    ("springjab_consent_" + std::to_string(::getpid()));
};

TEST_F(ConsentTest, TheBannerWaitsForItsAnswerAndShowsOncePerDataDirectory) {
  EXPECT_TRUE(Run(directory)) << "unanswered, it shows again";
  EXPECT_TRUE(Run(directory, PublisherSdk::AcceptConsent));
  EXPECT_FALSE(Run(directory));
  // The second store lies inside the first one's directory, so the fixture's clean-up removes
  // both.
  EXPECT_TRUE(Run(directory / "other")) << "another data directory asks again";
}

TEST_F(ConsentTest, ClosingTheSettingsItOpenedAnswersItAsReviewed) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  scene.SetHeadless(false);
  PublisherSdk::ShowConsentBanner(scene);
  // Opening the settings from the banner ties the two together: the close that follows is what
  // records the answer Reviewed. Until then the banner stays up.
  PublisherSdk::ReviewConsentSettings(scene);
  EXPECT_TRUE(PublisherSdk::IsPrivacySettingsShown(scene));
  EXPECT_TRUE(PublisherSdk::IsConsentBannerShown(scene)) << "answered only by the closing";
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_FALSE(PublisherSdk::IsConsentBannerShown(scene));
  EXPECT_EQ(PublisherSdk::GetConsent(scene), ConsentAnswer::Reviewed);
  // An answer of Reviewed settles the matter as accepting does, so asking again shows nothing.
  PublisherSdk::ShowConsentBanner(scene);
  EXPECT_FALSE(PublisherSdk::IsConsentBannerShown(scene));
}

TEST_F(ConsentTest, TheSettingsOpenedElsewhereLeaveTheBannerUnanswered) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  scene.SetHeadless(false);
  PublisherSdk::ShowConsentBanner(scene);
  // Opened directly, the settings have no tie to the banner even though it is showing, so closing
  // them records no answer. A null callback is allowed here.
  PublisherSdk::ShowPrivacySettings(scene, nullptr);
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_TRUE(PublisherSdk::IsConsentBannerShown(scene));
  EXPECT_EQ(PublisherSdk::GetConsent(scene), ConsentAnswer::None);
}

TEST_F(ConsentTest, AHeadlessRunSaysSoAndAcceptsAtOnce) {
  Scene scene;
  LogCapture capture(scene.GetLog());
  scene.GetLog().SetStderr(false);
  // The scene is left at its default, which is headless, so the banner is answered within this
  // call.
  PublisherSdk::ShowConsentBanner(scene);
  EXPECT_FALSE(PublisherSdk::IsConsentBannerShown(scene));
  EXPECT_EQ(PublisherSdk::GetConsent(scene), ConsentAnswer::Accepted);
  EXPECT_TRUE(capture.Contains("consent: banner asked with no one to answer it (headless)"));
}

// A hand-edited store: a value the SDK never writes is said and asked again, never trusted.
TEST_F(ConsentTest, AStoredValueTheSdkNeverWritesIsLoggedAndAskedAgain) {
  Scene scene;
  LogCapture capture(scene.GetLog());
  scene.GetLog().SetStderr(false);
  scene.SetHeadless(false);
  scene.Prefs().SetString(PublisherSdk::CONSENT_KEY, "maybe");
  PublisherSdk::ShowConsentBanner(scene);
  EXPECT_TRUE(PublisherSdk::IsConsentBannerShown(scene));
  EXPECT_TRUE(capture.Contains("\"maybe\" is not one the banner gives"));
  // A value of the wrong type under the same key also reads as no answer.
  scene.Prefs().SetInt(PublisherSdk::CONSENT_KEY, 1);
  EXPECT_EQ(PublisherSdk::GetConsent(scene), ConsentAnswer::None);
}

}  // namespace
}  // namespace sj
