/*
 * Compares the graphic's colour with the last one written and rebuilds the text only when they
 * differ.
 */
#include "game/screens/hex_text_behaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

unsigned Byte(float channel) {
  // std::clamp lets NaN through and std::lround has no defined result for it, so non-finite
  // channels count as 0.
  if (!std::isfinite(channel)) return 0;
  // Rounds to the nearest step: 0.5 becomes 127.5, then 128, shown as 80.
  return static_cast<unsigned>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

}  // namespace

std::string HexTextBehaviour::ColorToHex(const glm::vec4& color) {
  // Seven characters and the closing zero fill it exactly.
  char code[8];
  std::snprintf(code, sizeof code, "#%02X%02X%02X", Byte(color.r), Byte(color.g), Byte(color.b));
  return code;
}

void HexTextBehaviour::OnCreated() { text = GetComponent<UiText>(); }

void HexTextBehaviour::OnFrame() {
  const UiGraphic* target = TargetGraphic.Get();
  UiText* label = text.Get();
  if (!target || !label || target->Color == shown) return;
  shown = target->Color;
  label->SetText(ColorToHex(shown));
}

}  // namespace sj
