// The creator's colour picker widget: hex texts and HSV round trips, and which changes raise its
// event (picks and typed colours do, setting up an edit and a bad text do not).
#include "platform/ui/ui_color_picker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

// Checks the colour conversions as plain functions first, then a picker wired to two sliders and a
// hex field. In that last test each colour reported by OnColorChanged is collected, so the length
// of the list tells which steps raised the event. Its steps depend on their order, as each starts
// from the colour the one before left.
TEST(UiColorPickerTest, HexTextsReadAndWrite) {
  // 0.733333 * 255 is just under 187, so bb needs rounding; cutting off would give ba. A full
  // alpha is left out of the text.
  EXPECT_EQ(FormatHexColor({0.666667f, 0.733333f, 0.8f, 1.f}), "#aabbcc");
  // Channels are clamped to 0..1, and an alpha of 0.5 gives 127.5, rounded up to 80 in hex.
  EXPECT_EQ(FormatHexColor({2.f, -1.f, 0.f, 0.5f}), "#ff000080");
  EXPECT_EQ(ParseHexColor("#AABBCC"), glm::vec4(170.f / 255.f, 187.f / 255.f, 204.f / 255.f, 1.f));
  EXPECT_EQ(ParseHexColor("ff000080")->a, 128.f / 255.f);
  for (const char* bad : {"", "#", "#abc", "#gghhii", "aabbccd", "#aabbcc00ff", "red"})
    EXPECT_FALSE(ParseHexColor(bad).has_value()) << bad;
}

TEST(UiColorPickerTest, HsvRoundTripsThroughRgb) {
  // The grey and the black have no hue, and black no saturation either: there a plain formula
  // would divide by zero.
  for (const glm::vec3 rgb : {glm::vec3(1, 0, 0), glm::vec3(0.2f, 0.4f, 0.6f), glm::vec3(0.9f, 0.9f, 0.1f),
                              glm::vec3(0.5f), glm::vec3(0.f), glm::vec3(0.3f, 0.f, 0.8f)}) {
    const glm::vec3 back = HsvToRgb(RgbToHsv(rgb));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], rgb[i], 1e-5f);
  }
  // Hue is a fraction of a full turn, so green at 120 degrees is 1/3.
  EXPECT_NEAR(RgbToHsv({0.f, 1.f, 0.f}).x, 1.f / 3.f, 1e-6f);
}

TEST(UiColorPickerTest, SlidersAndTheHexFieldPickButSettingUpDoesNot) {
  Scene scene;
  scene.BeginCreation();
  SceneObject& object = scene.CreateObject("Picker");
  auto& picker = object.AddComponent<UiColorPicker>();
  auto& hue = scene.CreateObject("Hue").AddComponent<UiSlider>();
  auto& value = scene.CreateObject("Value").AddComponent<UiSlider>();
  auto& hex = scene.CreateObject("Hex").AddComponent<UiInputField>();
  picker.HueSlider = Ref<UiSlider>(&hue);
  picker.ValueSlider = Ref<UiSlider>(&value);
  picker.HexField = Ref<UiInputField>(&hex);
  scene.EndCreation();
  std::vector<glm::vec4> picks;
  picker.OnColorChanged.Subscribe([&](const glm::vec4& c) { picks.push_back(c); });
  scene.RunFrame(1.f / 60.f);

  picker.SetCurrentColor({1.f, 0.f, 0.f, 1.f});
  EXPECT_TRUE(picks.empty());
  EXPECT_EQ(hex.Text(), "#ff0000");
  EXPECT_FLOAT_EQ(value.Value(), 1.f);

  value.SetValue(0.5f);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_NEAR(picks.back().r, 0.5f, 1e-6f);

  hex.Focus();
  hex.SetText("nonsense");
  hex.Unfocus();
  EXPECT_EQ(picks.size(), 1u);
  // The rejected text gives way to the current colour, whose red of 0.5 is written as 80.
  EXPECT_EQ(hex.Text(), "#800000");

  hex.Focus();
  hex.SetText("#00ff00");
  hex.Unfocus();
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks.back(), glm::vec4(0.f, 1.f, 0.f, 1.f));
  EXPECT_NEAR(hue.Value(), 1.f / 3.f, 1e-6f);
}

}  // namespace
}  // namespace sj
