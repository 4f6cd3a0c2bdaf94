// One row of the creator screen per skin gradient tag (the sky, for one): two swatches show the
// gradient's ends and open the colour picker on the top or the bottom end.
#pragma once

#include <glm/vec4.hpp>

#include "game/skins/skin_tag.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class UiImage;
class UiText;

// Rules:
// - The top end is the gradient's second colour key, kept at time 1; the bottom end its first,
//   kept at time 0. A gradient with fewer keys gets the missing ones.
// - A tag the active skin lacks changes nothing.
class GradientEditBehaviour : public Component {
 public:
  SkinTag ColorType;
  Ref<UiText> GradientNameText;
  Ref<UiImage> TopButton;
  Ref<UiImage> BotButton;

  void OnCreated() override;
  void OnFrame() override;
  void OnTopButtonClick() { OpenPicker(1, " Top"); }
  void OnBotButtonClick() { OpenPicker(0, " Bot"); }
  void UpdateGradientColor(const SkinTag& tag, const glm::vec4& color, int index, float time);

 private:
  void OpenPicker(int index, const char* end);
  // The colour of the active skin's gradient key, white when there is none.
  glm::vec4 KeyColor(int index) const;
};

}  // namespace sj
