// The publisher SDK's consent and privacy side: the consent banner, asked once per data directory
// with its answer in the preference store, and the privacy settings with their closing callbacks.
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {
namespace {

constexpr const char* ACCEPTED = PublisherSdk::CONSENT_ACCEPTED;
constexpr const char* REVIEWED = "reviewed";

struct PrivacyState {
  bool ConsentShown = false;
  bool ConsentFromSettings = false;  // the banner's "Settings" opened the privacy settings
  bool SettingsShown = false;
  std::vector<std::function<void()>> OnSettingsClosed;
};

PrivacyState& State(Scene& scene) { return scene.PerScene<PrivacyState>(); }

void StoreConsent(Scene& scene, const char* answer) {
  State(scene).ConsentShown = false;
  scene.Prefs().SetString(PublisherSdk::CONSENT_KEY, answer);
  scene.Prefs().Flush();  // asked once: the answer outlives a killed run
  scene.GetLog().Info(Concat("consent: ", answer));
}

}  // namespace

void PublisherSdk::RequestPrivacyApplicability(Scene& scene,
                                               std::function<void(bool applies)> callback) {
  if (callback) callback(Settings(scene).PrivacyApplies);
}

void PublisherSdk::ShowPrivacySettings(Scene& scene, std::function<void()> onSettingsClosed) {
  PrivacyState& state = State(scene);
  if (onSettingsClosed) state.OnSettingsClosed.push_back(std::move(onSettingsClosed));
  if (state.SettingsShown) return;
  state.SettingsShown = true;
  scene.GetLog().Info("privacy: settings shown");
}

bool PublisherSdk::IsPrivacySettingsShown(Scene& scene) { return State(scene).SettingsShown; }

void PublisherSdk::ClosePrivacySettings(Scene& scene) {
  PrivacyState& state = State(scene);
  if (!state.SettingsShown) return;
  state.SettingsShown = false;
  scene.GetLog().Info("privacy: settings closed");
  if (std::exchange(state.ConsentFromSettings, false)) StoreConsent(scene, REVIEWED);
  // Taken out first: a callback may open the settings again with a callback of its own.
  for (const std::function<void()>& callback : std::exchange(state.OnSettingsClosed, {}))
    callback();
}

void PublisherSdk::ShowConsentBanner(Scene& scene) {
  PrivacyState& state = State(scene);
  if (state.ConsentShown || GetConsent(scene) != ConsentAnswer::None) return;
  if (scene.IsHeadless()) {
    scene.GetLog().Info("consent: banner asked with no one to answer it (headless)");
    return StoreConsent(scene, ACCEPTED);
  }
  state.ConsentShown = true;
  scene.GetLog().Info("consent: banner shown");
}

bool PublisherSdk::IsConsentBannerShown(Scene& scene) { return State(scene).ConsentShown; }

ConsentAnswer PublisherSdk::GetConsent(Scene& scene) {
  if (!scene.Prefs().HasKey(CONSENT_KEY)) return ConsentAnswer::None;
  const std::string answer = scene.Prefs().GetString(CONSENT_KEY);
  if (answer == ACCEPTED) return ConsentAnswer::Accepted;
  if (answer == REVIEWED) return ConsentAnswer::Reviewed;
  if (answer.empty()) return ConsentAnswer::None;  // a value of another type: the store said so
  scene.GetLog().Warning(Concat("consent: the stored answer \"", answer,
                                "\" is not one the banner gives; it will be asked again"));
  return ConsentAnswer::None;
}

void PublisherSdk::AcceptConsent(Scene& scene) {
  if (State(scene).ConsentShown) StoreConsent(scene, ACCEPTED);
}

void PublisherSdk::ReviewConsentSettings(Scene& scene) {
  PrivacyState& state = State(scene);
  if (!state.ConsentShown) return;
  state.ConsentFromSettings = true;
  ShowPrivacySettings(scene, nullptr);
}

}  // namespace sj
