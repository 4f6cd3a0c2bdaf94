#include "game/cohorts/polish_ab_test.h"

#include "game/core/level_settings.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

struct PolishState {
  PolishState() {
    // One empty handler each, so raising never meets an empty list.
    OnApply.Subscribe([] {});
    OnDisable.Subscribe([] {});
  }
  bool isEnabled = false;
  Event<> OnApply;
  Event<> OnDisable;
};

PolishState& StateOf(Scene& scene) { return scene.PerScene<PolishState>(); }

}  // namespace

bool PolishABTest::IsEnabled(Scene& scene) { return StateOf(scene).isEnabled; }
Event<>& PolishABTest::OnApplyABTest(Scene& scene) { return StateOf(scene).OnApply; }
Event<>& PolishABTest::OnDisableABTest(Scene& scene) { return StateOf(scene).OnDisable; }

void PolishABTest::SetEnabled(Scene& scene, bool enabled) {
  PolishState& state = StateOf(scene);
  state.isEnabled = enabled;
  if (enabled)
    state.OnApply.Raise();
  else
    state.OnDisable.Raise();
}

void PolishABTest::ApplyABTest() {
  if (LevelSettings* settings = FindLevelSettings(GetScene())) settings->UseBiggerCurves = true;
  SetEnabled(GetScene(), true);
}

void PolishABTest::DisableABTest() {
  if (LevelSettings* settings = FindLevelSettings(GetScene())) settings->UseBiggerCurves = false;
  SetEnabled(GetScene(), false);
}

}  // namespace sj
