// Groups of skin setters switched together: SkinSetterGroupGraphic swaps the colour tag of every
// UI setter under it between two tags at once (a row of buttons lit and unlit, for example).
#pragma once

#include <vector>

#include "game/skins/skin_tag.h"
#include "platform/core/component.h"

namespace sj {

class SkinSetter;

class SkinSetterGroup : public Component {
 public:
  // Set by hand, or every setter on this object and below it (inactive ones too) by Initialize.
  std::vector<SkinSetter*> TargetsSkinSetters;
  void Initialize();
  virtual void Toggle() = 0;
};

// Rules: Toggle gives each target's graphic module skinColorTypeOne when it has
// skinColorTypeTwo and skinColorTypeTwo otherwise; each write applies the active skin. Toggling
// twice brings every target back.
class SkinSetterGroupGraphic : public SkinSetterGroup {
 public:
  SkinTag SkinColorTypeOne = SkinTag::NotSetColor();
  SkinTag SkinColorTypeTwo = SkinTag::NotSetColor();
  void Toggle() override;
};

}  // namespace sj
