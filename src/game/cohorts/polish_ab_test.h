// PolishABTest: the cohort test of the polished look (the second stretching arm, bigger curves).
// Its state is shared by every glove of the scene, so it is kept per scene rather than on the
// component; the gloves read IsEnabled and follow the two events.
#pragma once

#include "game/cohorts/ab_test.h"
#include "platform/core/event.h"

namespace sj {

class Scene;

class PolishABTest : public ABTest {
 public:
  // On: the switch and the level settings' bigger curves; off: both back.
  void ApplyABTest() override;
  void DisableABTest() override;

  static bool IsEnabled(Scene& scene);
  // Raised when the switch turns on / off.
  static Event<>& OnApplyABTest(Scene& scene);
  static Event<>& OnDisableABTest(Scene& scene);

  // Turns the switch on or off and raises the matching event (also when unchanged, as an apply
  // of a matching cohort does).
  static void SetEnabled(Scene& scene, bool enabled);
};

}  // namespace sj
