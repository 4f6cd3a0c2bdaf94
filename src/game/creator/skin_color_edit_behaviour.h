// One button of the creator screen per skin colour tag: it wears the tag's colour (through its
// skin setter) and its name, and opens the colour picker on the tag.
#pragma once

#include "game/skins/skin_tag.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class SkinSetter;
class UiText;

class SkinColorEditBehaviour : public Component {
 public:
  SkinTag TypeToEdit;
  Ref<UiText> SkinColorTypeName;
  Ref<SkinSetter> ButtonSkinColorSetter;

  void OnCreated() override;
  void OnColorClick();
};

}  // namespace sj
