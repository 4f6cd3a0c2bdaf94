// Level progress as a bar: ProgressSlider shows the current and next level numbers at its ends;
// FillProgressSlider fills a slider continuously, StageProgressSlider lights a row of markers.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"

namespace sj {

class UiImage;
class UiSlider;
class UiText;

class ProgressSlider : public Component {
 public:
  Ref<UiText> currentLevelIndicator;
  Ref<UiText> nextLevelIndicator;

  virtual void Initialize() {}
  // The level's number and the next one's at the two ends.
  void ResetIndicators();

  virtual float Fill() const = 0;
  virtual void SetFill(float value) = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override { ResetIndicators(); }

 private:
  Subscription levelChanged;
};

class FillProgressSlider : public ProgressSlider {
 public:
  Ref<UiSlider> slider;
  Event<> onFilled;  // each time the fill is written at 1

  float Fill() const override { return fill; }
  // Clamped to 0..1; moves the slider.
  void SetFill(float value) override;

 private:
  float fill = 0.75f;
};

class StageProgressSlider : public ProgressSlider {
 public:
  static constexpr int MARKERS = 10;

  Ref<SceneObject> indicatorsContainer;
  const ObjectTemplate* indicatorTemplate = nullptr;
  std::vector<Ref<UiImage>> indicators;
  int indicatorAlhpaMin = 128;  // an unreached marker's alpha, 0..255
  int indicatorAlhpaMax = 192;  // a reached one's

  StageProgressSlider() { indicators.reserve(8); }

  float Fill() const override { return fill; }
  // Clamped to 0..1; lights the first (fill + 0.01) x markers.
  void SetFill(float value) override;
  // Replaces the markers by ten fresh ones from the template, all unreached.
  void Initialize() override;

 private:
  float fill = 0.75f;
};

}  // namespace sj
