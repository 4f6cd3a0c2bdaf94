// HexTextBehaviour: a text that shows a graphic's colour as a hexadecimal code ("#FF0000"), kept
// up to date whenever the colour changes; the creator's colour editing shows it beside a swatch.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class UiGraphic;
class UiText;

class HexTextBehaviour : public Component {
 public:
  Ref<UiGraphic> TargetGraphic;  // whose colour is shown

  // "#RRGGBB" of the colour in 8 bits per channel (alpha left out); channels outside 0..1 clamp.
  static std::string ColorToHex(const glm::vec4& color);

  void OnCreated() override;
  void OnFrame() override;

 private:
  Ref<UiText> text;
  glm::vec4 shown{-1.f};  // no colour has that: the first frame always writes
};

}  // namespace sj
