// The colour-picker widget of the creator tools: an ImGui colour picker window with a current
// colour that code can set and an event raised when the user picks another colour. It shows
// while its scene object is active.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/debug/debug_overlay.h"
#include "platform/core/event.h"

namespace sj {

class ColorPicker : public DebugOverlay {
 public:
  Event<const glm::vec4&> OnColorChanged;
  std::string Title = "Colour";
  bool ShowAlpha = true;

  const glm::vec4& CurrentColor() const { return color; }
  // Sets the shown colour without raising the event (setting up an edit is not a pick).
  void SetCurrentColor(const glm::vec4& value);
  // A pick, as the user makes it: sets the colour and raises OnColorChanged when it differs.
  void PickColor(const glm::vec4& value);

  void DrawOverlay() override;

 private:
  glm::vec4 color{1.f};
};

}  // namespace sj
