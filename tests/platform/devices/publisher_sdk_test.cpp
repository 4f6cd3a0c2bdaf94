// The local publisher SDK's adverts: a rewarded video reports its outcome once (watched only after
// its countdown), nothing shows without readiness, and interstitials keep to their pacing.
#include "platform/devices/publisher_sdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/analytics_log.h"

namespace sj {
namespace {

// Plays adverts against a simulated clock: the fixture steps its scene in frames of 1/60 s, so
// countdowns and pacing waits of many seconds pass without real waiting. Each rewarded video's
// callback appends to `outcomes`, which lets a test check both the answer and how often it came.
// Headless scenes let an advert close itself when its countdown ends, while windowed ones keep it
// up until `CloseAdvert`. The later tests build up elapsed time and games played step by step, so
// the order of their calls is part of what they check.
constexpr float kFrame = 1.f / 60.f;

class PublisherSdkTest : public ::testing::Test {
 protected:
  PublisherSdkTest() : capture(scene.GetLog()) { scene.GetLog().SetStderr(false); }
  // Rounds to the nearest whole frame, so 0.5 s is 30 frames and 0.1 s is 6. Without the added
  // half, a float quotient just under a whole number would lose a frame.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) scene.RunFrame(kFrame);
  }
  void ShowRewarded() {
    PublisherSdk::ShowRewardedAdvert(scene, [this](bool watched) { outcomes.push_back(watched); });
  }

  Scene scene;
  // Declared after `scene` because its constructor takes the scene's log, and members are built in
  // declaration order.
  LogCapture capture;
  std::vector<bool> outcomes;
};

TEST_F(PublisherSdkTest, AHeadlessRewardedVideoIsWatchedAfterItsCountdownAndReportedOnce) {
  scene.SetHeadless(true);
  ASSERT_TRUE(PublisherSdk::IsRewardedAdvertAvailable(scene));
  ShowRewarded();
  EXPECT_FALSE(PublisherSdk::IsRewardedAdvertAvailable(scene)) << "one advert at a time";
  // Stops half a second short of the countdown. The next second crosses its end, which pins the
  // report to the countdown and not to the opening of the advert.
  Seconds(PublisherSdk::Settings(scene).RewardedSeconds - 0.5f);
  EXPECT_TRUE(outcomes.empty());
  Seconds(1.f);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(PublisherSdk::Showing(scene), nullptr);
  // Closing and quitting are two more ways for a video to end. After the outcome is reported,
  // neither may add a second entry.
  PublisherSdk::CloseAdvert(scene);
  scene.Quit();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_TRUE(capture.Contains("advert: rewarded video watched"));
}

TEST_F(PublisherSdkTest, ClosingBeforeTheEndSkipsAndAfterItWatches) {
  scene.SetHeadless(false);
  ShowRewarded();
  Seconds(1.f);
  PublisherSdk::CloseAdvert(scene);
  ShowRewarded();
  // Two seconds past the countdown the video is complete but still up, so the outcome comes from
  // the close call that follows.
  Seconds(PublisherSdk::Settings(scene).RewardedSeconds + 2.f);
  ASSERT_NE(PublisherSdk::Showing(scene), nullptr) << "a window waits for the close button";
  PublisherSdk::CloseAdvert(scene);
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
}

TEST_F(PublisherSdkTest, WithoutReadyAdvertsNothingShowsAndTheCallerHearsNoAtOnce) {
  PublisherSdk::Settings(scene).AdvertsReady = false;
  EXPECT_FALSE(PublisherSdk::IsRewardedAdvertAvailable(scene));
  ShowRewarded();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  // Runs beyond a 30 s launch wait, so that missing readiness and not pacing is what keeps the
  // interstitial away.
  Seconds(31.f);
  PublisherSdk::ShowInterstitialAdvert(scene);
  EXPECT_EQ(PublisherSdk::Showing(scene), nullptr);
}

TEST_F(PublisherSdkTest, AVideoCutShortByTheEndOfTheRunIsNotWatched) {
  scene.SetHeadless(false);
  ShowRewarded();
  Seconds(1.f);
  // Quitting has to settle the pending callback as not watched, or the caller would never get its
  // answer.
  scene.Quit();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(PublisherSdkTest, InterstitialsWaitThirtySecondsFromLaunchAndFromTheLastAdvert) {
  scene.SetHeadless(true);
  PublisherSdk::SetInterstitialConditions(scene, 30, 30, 0, -1);  // games apart: the next test
  // Checks the kind as well, so a rewarded video on screen would not pass for an interstitial.
  auto shows = [this] {
    PublisherSdk::ShowInterstitialAdvert(scene);
    const ShowingAdvert* showing = PublisherSdk::Showing(scene);
    return showing && showing->Kind == AdvertKind::Interstitial;
  };
  Seconds(29.f);
  EXPECT_FALSE(shows()) << "not in the first 30 s";
  Seconds(1.5f);
  EXPECT_TRUE(shows());
  Seconds(PublisherSdk::Settings(scene).InterstitialSeconds + 0.1f);
  ASSERT_EQ(PublisherSdk::Showing(scene), nullptr);
  Seconds(20.f);
  EXPECT_FALSE(shows()) << "30 s apart";
  // By the end of this video and the 29 s after it, more than 30 s have passed since the last
  // interstitial. The refusal that follows can therefore only come from the video having restarted
  // the wait.
  ShowRewarded();
  Seconds(PublisherSdk::Settings(scene).RewardedSeconds + 0.1f);
  Seconds(29.f);
  EXPECT_FALSE(shows()) << "a rewarded video counts as the last advert";
  Seconds(1.5f);
  EXPECT_TRUE(shows());
  PublisherSdk::SetInterstitialConditions(scene, 0, 0, 0, -1);
  Seconds(PublisherSdk::Settings(scene).InterstitialSeconds + 0.1f);
  EXPECT_TRUE(shows()) << "the pacing the game sends holds";
}

TEST_F(PublisherSdkTest, AnInterstitialNeedsItsGamesPlayedAndEachGameCountsOnce) {
  scene.SetHeadless(true);
  PublisherSdk::SetInterstitialConditions(scene, 0, 0, 3, -1);
  // Runs the clock past the advert's length before returning, so that an advert left on screen
  // cannot affect the next attempt.
  auto shows = [this] {
    PublisherSdk::ShowInterstitialAdvert(scene);
    const bool showing = PublisherSdk::Showing(scene) != nullptr;
    Seconds(PublisherSdk::Settings(scene).InterstitialSeconds + 0.1f);  // counted down, closed
    return showing;
  };
  Seconds(1.f);
  EXPECT_FALSE(shows());
  PublisherSdk::ReportGameFinished(scene, true, 10, "1");  // a finished game counts once
  PublisherSdk::CountGamePlayed(scene);                    // a part passed in a checkpoint level
  EXPECT_FALSE(shows()) << "two games are fewer than three";
  PublisherSdk::ReportGameFinished(scene, false, 0, "2");
  EXPECT_TRUE(shows());
  EXPECT_FALSE(shows()) << "the count starts again after an interstitial";
}

TEST_F(PublisherSdkTest, AFinishedGameIsOneAnalyticsLineBesideTheStoreAndNoneWithoutOne) {
  // `mkdtemp` overwrites the X characters in place, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/springjab-sdk-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::string file = (dir / ANALYTICS_FILE_NAME).string();

  PublisherSdk::ReportGameFinished(scene, true, 3, "1");  // the test scene's store is in memory
  EXPECT_FALSE(std::filesystem::exists(file));

  scene.SetPrefs(PreferenceStore::Open(dir.string(), scene.GetLog()));
  PublisherSdk::SetCohort(scene, "dashing");
  // Moves the clock off zero, so that the check for a `"time":0` entry below can tell the run's
  // clock from an unset one.
  Seconds(0.5f);
  PublisherSdk::ReportGameFinished(scene, true, 12, "4");
  PublisherSdk::ReportGameFinished(scene, false, 0, "5", {{"reason", "fell"}});
  const std::vector<std::string> lines = ReadAnalyticsLines(file);
  // Two lines and not three: the game finished before the store was opened is not written later.
  // Being an ASSERT, it also guards the indexing below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("won":true,"score":12,"level":"4")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(R"("cohort":"dashing")"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find(R"("time":0,)"), std::string::npos) << "the run's clock: " << lines[0];
  EXPECT_NE(lines[1].find(R"("won":false)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(R"("reason":"fell")"), std::string::npos) << lines[1];
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sj
