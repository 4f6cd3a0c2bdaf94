// The testers' cohort screens, laid out on a canvas of their own in development builds: a small
// "cohort" button in the bottom left corner opens the cohort screen (the current cohort, "pick
// cohort" and "reset", which asks first), whose picker lists one button per cohort name.
#pragma once

#include "platform/core/ref.h"

namespace sj {

class ABTestsPanel;
class CohortSelectionPanel;
class Scene;
class UiButton;

struct CohortScreens {
  Ref<UiButton> OpenButton;
  Ref<ABTestsPanel> Cohort;
  Ref<CohortSelectionPanel> Selection;
};

// Builds nothing (and gives empty references) outside development builds.
CohortScreens BuildCohortScreens(Scene& scene);

}  // namespace sj
