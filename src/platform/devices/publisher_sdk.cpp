/*
 * Runs one advert at a time on a countdown, paces interstitials and reports finished games, with
 * its state held per scene. Showing an advert fills the single slot and makes sure a clock module
 * is there to advance it. Closing by the caller, a finished headless countdown and the end of the
 * run all lead to End, which frees the slot, stamps the time that pacing reads and hands a
 * rewarded result to its callback. Finished games are logged, appended as analytics records and
 * counted towards the next interstitial.
 */
#include "platform/devices/publisher_sdk.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/analytics_log.h"

namespace sj {

namespace {

const char* KindName(AdvertKind kind) {
  return kind == AdvertKind::Rewarded ? "rewarded video" : "interstitial";
}

// What the SDK keeps for a scene.
struct SdkState {
  PublisherSdkSettings Settings;
  std::optional<ShowingAdvert> Showing;
  std::function<void(bool)> OnRewardedDone;
  bool CrossPromotionShown = false;
  double LastAdvertEnd = -1.0;  // real clock; negative before the first advert
  int GamesSinceInterstitial = 0;
};

SdkState& State(Scene& scene) { return scene.PerScene<SdkState>(); }

void End(Scene& scene, bool watched) {
  SdkState& state = State(scene);
  // OnQuitPhase calls this whether or not an advert is up, so an empty slot must be a quiet no-op.
  if (!state.Showing) return;
  const AdvertKind kind = state.Showing->Kind;
  state.Showing.reset();
  state.LastAdvertEnd = scene.GetTime().RealNow();
  // The slot is already free and the callback is moved out before it runs, so the callback may
  // show another rewarded advert without its new callback being overwritten or called here.
  std::function<void(bool)> onDone = std::exchange(state.OnRewardedDone, nullptr);
  if (kind == AdvertKind::Interstitial) {
    scene.GetLog().Info("advert: interstitial closed");
    return;
  }
  scene.GetLog().Info(watched ? "advert: rewarded video watched" : "advert: rewarded video skipped");
  if (onDone) onDone(watched);
}

// Runs the countdown of the advert on screen on the real clock; headless runs close it at the
// end of its countdown, as a player who waits it out would.
class AdvertClock : public SceneModule {
 public:
  explicit AdvertClock(Scene& scene) : scene(scene) {}

  void OnPreRenderPhase() override {
    SdkState& state = State(scene);
    if (!state.Showing) return;
    const Time& time = scene.GetTime();
    // Capping the step keeps one long stall from using up the countdown: with a maximum of 0.1 s,
    // a frame of 3 s adds only 0.1.
    state.Showing->Elapsed += std::min(time.UnscaledDeltaTime(), time.MaximumDeltaTime());
    if (scene.IsHeadless() && state.Showing->CountedDown()) End(scene, true);
  }

  // A video cut short by the end of the run was not watched, but its caller still hears so.
  void OnQuitPhase() override { End(scene, false); }

 private:
  Scene& scene;
};

void Show(Scene& scene, AdvertKind kind, float seconds) {
  // Added on the first advert and then reused; a second clock in the scene would advance the
  // countdown twice per frame.
  if (!scene.GetModule<AdvertClock>()) scene.AddModule<AdvertClock>(scene);
  SdkState& state = State(scene);
  state.Showing = ShowingAdvert{kind, std::max(seconds, 0.f), 0.f};
  scene.GetLog().Info(Concat("advert: ", KindName(kind), " shown (", seconds, " s)"));
}

// Why the pacing refuses an interstitial now, or null when it allows one.
const char* PacingRefusal(Scene& scene) {
  const SdkState& state = State(scene);
  const double now = scene.GetTime().RealNow();
  if (now < state.Settings.BeforeAdsSeconds) return "too early in the run";
  // The sign test skips this rule before any advert has ended; without it the initial -1 would
  // count as an end time. With a gap of 60 and an advert that ended at 100, 150 is refused and 160
  // passes. Rewarded videos set this time too, so they also hold back interstitials.
  if (state.LastAdvertEnd >= 0.0 && now - state.LastAdvertEnd < state.Settings.BetweenAdsSeconds)
    return "too soon after the last advert";
  if (state.GamesSinceInterstitial < state.Settings.LevelsPerAd)
    return "too few games since the last one";
  return nullptr;
}

// The data directory the preference store lives in; empty when it lives in memory.
std::string DataDirectory(Scene& scene) {
  const std::string& file = scene.Prefs().FilePath();
  return file.empty() ? std::string() : std::filesystem::path(file).parent_path().string();
}

}  // namespace

PublisherSdkSettings& PublisherSdk::Settings(Scene& scene) { return State(scene).Settings; }

void PublisherSdk::ReportGameFinished(Scene& scene, bool levelComplete, int score,
                                      std::string_view levelNumber,
                                      const EventProperties& eventProperties) {
  std::ostringstream line;
  line << "game finished: completed=" << (levelComplete ? "true" : "false") << " score=" << score
       << " level=" << levelNumber;
  for (const auto& [key, value] : eventProperties) line << ' ' << key << '=' << value;
  scene.GetLog().Info(line.str());
  const AnalyticsRecord record{.Won = levelComplete,
                               .Score = score,
                               .Level = std::string(levelNumber),
                               .Time = scene.GetTime().RealNow(),
                               .Cohort = GetCurrentCohort(scene),
                               .Properties = eventProperties};
  AppendAnalyticsRecord(DataDirectory(scene), record, scene.GetLog());
  // Won and lost games count alike. A caller that also calls CountGamePlayed for the same game
  // counts it twice.
  CountGamePlayed(scene);
}

void PublisherSdk::ShowCrossPromotion(Scene& scene) { State(scene).CrossPromotionShown = true; }
void PublisherSdk::HideCrossPromotion(Scene& scene) { State(scene).CrossPromotionShown = false; }
bool PublisherSdk::IsCrossPromotionShown(Scene& scene) { return State(scene).CrossPromotionShown; }

void PublisherSdk::SetInterstitialConditions(Scene& scene, int beforeSeconds, int betweenSeconds,
                                             int levelsPerAd, int /*unused*/) {
  PublisherSdkSettings& settings = Settings(scene);
  // Negative values become 0, and 0 switches a condition off, because each test in PacingRefusal
  // is a strict less-than.
  settings.BeforeAdsSeconds = std::max(beforeSeconds, 0);
  settings.BetweenAdsSeconds = std::max(betweenSeconds, 0);
  settings.LevelsPerAd = std::max(levelsPerAd, 0);
}

void PublisherSdk::ShowInterstitialAdvert(Scene& scene) {
  SdkState& state = State(scene);
  // The first reason that applies is the one logged; pacing is asked only when adverts are ready
  // and the slot is free.
  const char* refusal = !state.Settings.AdvertsReady ? "none ready"
                        : state.Showing              ? "another advert is showing"
                                                     : PacingRefusal(scene);
  if (refusal) {
    scene.GetLog().Info(Concat("advert: interstitial not shown (", refusal, ")"));
    return;
  }
  // Reset when the advert is shown, not when it closes, and a refused attempt keeps the count it
  // had.
  state.GamesSinceInterstitial = 0;
  Show(scene, AdvertKind::Interstitial, state.Settings.InterstitialSeconds);
}

void PublisherSdk::CountGamePlayed(Scene& scene) { ++State(scene).GamesSinceInterstitial; }

bool PublisherSdk::IsRewardedAdvertAvailable(Scene& scene) {
  const SdkState& state = State(scene);
  return state.Settings.AdvertsReady && !state.Showing;
}

// Ignores the interstitial pacing. When refused, `onDone` runs with false before this returns;
// otherwise it runs later, from End. It may be empty.
void PublisherSdk::ShowRewardedAdvert(Scene& scene, std::function<void(bool watched)> onDone) {
  if (!IsRewardedAdvertAvailable(scene)) {
    scene.GetLog().Info("advert: rewarded video not shown (none available)");
    if (onDone) onDone(false);
    return;
  }
  SdkState& state = State(scene);
  state.OnRewardedDone = std::move(onDone);
  Show(scene, AdvertKind::Rewarded, state.Settings.RewardedSeconds);
}

// The pointer refers to the scene's own slot and is valid only until the advert ends, so ask again
// rather than keep it.
const ShowingAdvert* PublisherSdk::Showing(Scene& scene) {
  const std::optional<ShowingAdvert>& showing = State(scene).Showing;
  return showing ? &*showing : nullptr;
}

void PublisherSdk::CloseAdvert(Scene& scene) {
  const ShowingAdvert* showing = Showing(scene);
  // Closing a rewarded video before its countdown is over reports it as skipped. The countdown is
  // read before End empties the slot that `showing` points into.
  if (showing) End(scene, showing->CountedDown());
}

}  // namespace sj
