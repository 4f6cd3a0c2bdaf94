// The publisher SDK's cohort side: the cohort names, the stored current cohort and the banner's
// state, all per scene.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {
namespace {

struct CohortState {
  // Until SetCohortNames is called "none" is the one known name, so SetCohort takes it silently
  // and warns about any other.
  std::vector<std::string> Names{PublisherSdk::NO_COHORT};
  bool BannerShown = false;
};

CohortState& State(Scene& scene) { return scene.PerScene<CohortState>(); }

}  // namespace

// Replaces the whole list but leaves the stored cohort alone, even when the new list lacks it.
void PublisherSdk::SetCohortNames(Scene& scene, std::vector<std::string> names) {
  State(scene).Names = std::move(names);
}

// The reference is to the scene's own list, so a later SetCohortNames changes what the caller
// sees.
const std::vector<std::string>& PublisherSdk::GetCohortNames(Scene& scene) {
  return State(scene).Names;
}

std::string PublisherSdk::GetCurrentCohort(Scene& scene) {
  return scene.Prefs().GetString(COHORT_KEY, NO_COHORT);
}

void PublisherSdk::SetCohort(Scene& scene, std::string_view cohortName) {
  const std::vector<std::string>& names = State(scene).Names;
  // A miss is logged but does not return: the unlisted name is still stored below.
  if (std::find(names.begin(), names.end(), cohortName) == names.end())
    scene.GetLog().Warning("cohort \"" + std::string(cohortName) +
                           "\" is not one of the game's cohorts: no feature answers to it");
  scene.Prefs().SetString(COHORT_KEY, std::string(cohortName));
  scene.GetLog().Info("cohort: " + std::string(cohortName));
}

void PublisherSdk::ShowBannerAdvert(Scene& scene) {
  // Logged on the change alone, so showing a banner that is already up adds no line.
  if (!State(scene).BannerShown) scene.GetLog().Info("advert: banner shown");
  State(scene).BannerShown = true;
}

void PublisherSdk::HideBannerAdvert(Scene& scene) {
  if (State(scene).BannerShown) scene.GetLog().Info("advert: banner hidden");
  State(scene).BannerShown = false;
}

bool PublisherSdk::IsBannerShown(Scene& scene) { return State(scene).BannerShown; }

}  // namespace sj
