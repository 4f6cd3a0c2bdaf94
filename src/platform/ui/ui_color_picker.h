// The colour picker of the creator screen as a finger-sized canvas widget: hue, saturation and
// value sliders, a swatch and a hex field. Code sets the current colour without an event; a drag,
// a typed hex colour or PickColor raises OnColorChanged. The content builds the look and sets the
// references; the debug folder's ImGui picker stays for desktop overlays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class UiImage;
class UiInputField;
class UiSlider;

// Hue, saturation and value, each 0..1 (hue 1 wraps to red).
glm::vec3 RgbToHsv(const glm::vec3& rgb);
glm::vec3 HsvToRgb(const glm::vec3& hsv);
// "#RRGGBB", or "#RRGGBBAA" when the colour is not opaque; channels clamped to 0..1.
std::string FormatHexColor(const glm::vec4& color);
// "#RRGGBB", "RRGGBB", "#RRGGBBAA" (either case); nothing for any other text.
std::optional<glm::vec4> ParseHexColor(std::string_view text);

// Rules:
// - The sliders run 0..1 and show hue, saturation and value; the hue is kept while the colour is
//   grey, so dragging saturation back up does not jump to red.
// - A pick keeps the current alpha; a hex text that is not a colour is put back to the current
//   colour and raises nothing.
class UiColorPicker : public Component {
 public:
  Event<const glm::vec4&> OnColorChanged;
  Ref<UiSlider> HueSlider;
  Ref<UiSlider> SaturationSlider;
  Ref<UiSlider> ValueSlider;
  Ref<UiImage> Swatch;  // shows the current colour
  Ref<UiInputField> HexField;

  const glm::vec4& CurrentColor() const { return color; }
  // Sets the shown colour without raising the event (setting up an edit is not a pick).
  void SetCurrentColor(const glm::vec4& value);
  // A pick, as the user makes it: sets the colour and raises OnColorChanged when it differs.
  void PickColor(const glm::vec4& value);

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void OnSliderMoved();
  void OnHexEntered(const std::string& text);
  void ShowColor();
  glm::vec4 color{1.f};
  glm::vec3 hsv{0.f, 0.f, 1.f};
  Subscription hueChanged, saturationChanged, valueChanged, hexEntered;
};

}  // namespace sj
