// LevelProgressPanel: the level's progress fraction on a stage or a fill slider, following the
// level manager while enabled; in development builds two buttons skip a level either way.
#pragma once

#include <cstdint>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class FillProgressSlider;
class StageProgressSlider;
class UiButton;

enum class ProgressSliderType : std::int32_t { Stage = 0, Fill = 1 };

class LevelProgressPanel : public PanelBase {
 public:
  ProgressSliderType progressSliderType = ProgressSliderType::Stage;
  Ref<StageProgressSlider> stageProgressSlider;
  Ref<FillProgressSlider> fillProgressSlider;
  Ref<UiButton> previousLevelButtonDEBUG;
  Ref<UiButton> nextLevelButtonDEBUG;

  // The selected slider's fill; 0 when it is missing.
  float Fill() const;
  void SetFill(float value);
  void FillFromLevelManager();
  // Development builds only: one level on or back, started at once.
  void OnNextLevelClick();
  void OnPreviousLevelClick();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Subscription progressChanged;
  Subscription levelChanged;
  Subscription previousClicked;
  Subscription nextClicked;
};

}  // namespace sj
