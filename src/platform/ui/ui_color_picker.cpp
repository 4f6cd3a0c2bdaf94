/*
 * Holds the colour twice, as RGBA in color and as hue, saturation and value in hsv, because RGB
 * alone can't remember the hue of a grey or the saturation of a black. Input from code or the hex
 * field goes RGB to HSV through SetCurrentColor, while a slider move goes HSV to RGB through
 * OnSliderMoved. Both paths end in ShowColor, which writes the controls without notifying, and an
 * event goes out only after both forms agree.
 */
#include "platform/ui/ui_color_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

// The finite test comes first because std::clamp would pass NaN through; infinity also gives 0,
// not 1.
float Channel(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

glm::vec3 RgbToHsv(const glm::vec3& rgb) {
  const float r = Channel(rgb.r), g = Channel(rgb.g), b = Channel(rgb.b);
  const float high = std::max({r, g, b});
  const float span = high - std::min({r, g, b});
  float hue = 0.f;
  if (span > 0.f) {
    // Adding 6 keeps the remainder positive when blue exceeds green: (1, 0, 0.5) gives -0.5 + 6 =
    // 5.5, so hue 0.917.
    if (high == r) hue = std::fmod((g - b) / span + 6.f, 6.f);
    else if (high == g) hue = (b - r) / span + 2.f;
    else hue = (r - g) / span + 4.f;
    hue /= 6.f;
  }
  return {hue, high > 0.f ? span / high : 0.f, high};
}

glm::vec3 HsvToRgb(const glm::vec3& hsv) {
  const float h = Channel(hsv.x) * 6.f, s = Channel(hsv.y), v = Channel(hsv.z);
  // k is the channel's place on a six-step hue circle. For hue 1/3 (h = 2), k is 1 for red, 5 for
  // green and 3 for blue, so only green keeps the full value.
  auto channel = [&](float n) {
    const float k = std::fmod(n + h, 6.f);
    return v - v * s * std::clamp(std::min(k, 4.f - k), 0.f, 1.f);
  };
  return {channel(5.f), channel(3.f), channel(1.f)};
}

std::string FormatHexColor(const glm::vec4& color) {
  auto byte = [](float v) { return static_cast<int>(std::lround(Channel(v) * 255.f)); };
  // Room for '#', eight digits and the terminator.
  char text[10];
  if (byte(color.a) == 255)
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(color.r), byte(color.g), byte(color.b));
  else
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(color.r), byte(color.g),
                  byte(color.b), byte(color.a));
  return text;
}

std::optional<glm::vec4> ParseHexColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Starting from 1 leaves a six-digit colour opaque.
  glm::vec4 color{1.f};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    color[static_cast<int>(i / 2)] = static_cast<float>(high * 16 + low) / 255.f;
  }
  return color;
}

void UiColorPicker::SetCurrentColor(const glm::vec4& value) {
  color = {Channel(value.r), Channel(value.g), Channel(value.b), Channel(value.a)};
  const glm::vec3 next = RgbToHsv(glm::vec3(color));
  // A grey keeps the hue it had, a black the saturation too, so the sliders stay where they were.
  if (next.y > 0.f) hsv.x = next.x;
  if (next.z > 0.f) hsv.y = next.y;
  hsv.z = next.z;
  ShowColor();
}

void UiColorPicker::PickColor(const glm::vec4& value) {
  const glm::vec4 before = color;
  SetCurrentColor(value);
  // Compared after clamping, so picking red 2 over a full red raises nothing.
  if (color != before) OnColorChanged.Raise(color);
}

void UiColorPicker::OnFirstFrame() {
  auto listen = [this](const Ref<UiSlider>& slider, Subscription& into) {
    if (UiSlider* s = slider.Get()) into = s->OnValueChanged.SubscribeScoped([this](float) { OnSliderMoved(); });
  };
  listen(HueSlider, hueChanged);
  listen(SaturationSlider, saturationChanged);
  listen(ValueSlider, valueChanged);
  if (UiInputField* field = HexField.Get())
    hexEntered = field->OnEndEdit.SubscribeScoped([this](const std::string& text) { OnHexEntered(text); });
  ShowColor();
}

// The handlers capture this, so they must be gone before the picker is.
void UiColorPicker::OnDestroyed() {
  hueChanged.Reset();
  saturationChanged.Reset();
  valueChanged.Reset();
  hexEntered.Reset();
}

// Stores the slider positions themselves instead of converting back from RGB. Moving the hue at
// saturation 0 is therefore remembered, though the colour stays equal and no event is raised.
void UiColorPicker::OnSliderMoved() {
  auto read = [](const Ref<UiSlider>& slider, float fallback) {
    const UiSlider* s = slider.Get();
    return s ? s->NormalizedValue() : fallback;
  };
  const glm::vec3 picked{read(HueSlider, hsv.x), read(SaturationSlider, hsv.y), read(ValueSlider, hsv.z)};
  const glm::vec4 before = color;
  hsv = picked;
  color = glm::vec4(HsvToRgb(hsv), color.a);
  ShowColor();
  if (color != before) OnColorChanged.Raise(color);
}

void UiColorPicker::OnHexEntered(const std::string& text) {
  const std::optional<glm::vec4> parsed = ParseHexColor(text);
  if (!parsed) {
    ShowColor();
    return;
  }
  PickColor(*parsed);
}

void UiColorPicker::ShowColor() {
  auto show = [](const Ref<UiSlider>& slider, float value) {
    if (UiSlider* s = slider.Get()) s->SetValueWithoutNotify(s->MinValue() + value * (s->MaxValue() - s->MinValue()));
  };
  show(HueSlider, hsv.x);
  show(SaturationSlider, hsv.y);
  show(ValueSlider, hsv.z);
  if (UiImage* swatch = Swatch.Get()) swatch->Color = glm::vec4(glm::vec3(color), 1.f);
  // Text being typed is left alone; reformatting it mid-edit would replace the user's input.
  if (UiInputField* field = HexField.Get())
    if (!field->IsFocused()) field->SetTextWithoutNotify(FormatHexColor(color));
}

}  // namespace sj
