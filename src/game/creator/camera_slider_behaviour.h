// The number beside each camera slider of the creator: the slider's value with two decimals,
// rewritten only when the value moves.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class UiSlider;
class UiText;

class CameraSliderBehaviour : public Component {
 public:
  Ref<UiText> ValueText;
  Ref<UiSlider> Slider;

  void OnFrame() override;

 private:
  float shown = 0.f;
  bool hasShown = false;
};

}  // namespace sj
