/*
 * Draws the colour window whenever DrawOverlay runs and routes the user's edits through PickColor,
 * so listeners hear of real changes only.
 */
#include "platform/debug/color_picker.h"

#include <imgui.h>

namespace sj {

void ColorPicker::SetCurrentColor(const glm::vec4& value) { color = value; }

void ColorPicker::PickColor(const glm::vec4& value) {
  if (value == color) return;
  // Stored before the event goes out, so a listener that reads CurrentColor already gets the new
  // value.
  color = value;
  OnColorChanged.Raise(color);
}

void ColorPicker::DrawOverlay() {
  ImGui::SetNextWindowSize({300.f, 0.f}, ImGuiCond_FirstUseEver);
  if (!ImGui::Begin(Title.c_str())) {
    ImGui::End();
    return;
  }
  float rgba[4] = {color.r, color.g, color.b, color.a};
  ImGuiColorEditFlags flags = ImGuiColorEditFlags_PickerHueWheel | ImGuiColorEditFlags_DisplayHex;
  if (!ShowAlpha) flags |= ImGuiColorEditFlags_NoAlpha;
  if (ImGui::ColorPicker4("##picker", rgba, flags)) PickColor({rgba[0], rgba[1], rgba[2], rgba[3]});
  ImGui::End();
}

}  // namespace sj
