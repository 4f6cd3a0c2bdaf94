/*
 * Each frame compares a slider's value with the one last shown and rewrites the text, with two
 * decimals, only when it differs.
 */
#include "game/creator/camera_slider_behaviour.h"

#include <cstdio>

#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

void CameraSliderBehaviour::OnFrame() {
  const UiSlider* slider = Slider.Get();
  UiText* text = ValueText.Get();
  if (!slider || !text) return;
  // hasShown forces the first write, whatever shown holds by then.
  if (hasShown && slider->Value() == shown) return;
  shown = slider->Value();
  hasShown = true;
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", static_cast<double>(shown + 0.f));  // no "-0.00"
  text->SetText(value);
}

}  // namespace sj
