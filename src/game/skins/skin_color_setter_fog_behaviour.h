// The scene's fog and ambient light follow the skin: the fog takes its colour from a gradient
// of the skin (the sky's, by default, at the horizon's height) and the ambient sky and ground
// colours from two colour tags. Put once in a scene; it follows every step of a blend.
#pragma once

#include "game/skins/skin.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

// Rules: when created it switches the scene's fog on. ChangeSkin(skin) sets the fog colour to
// FogCT's gradient at 1 - fogColorGradientRelativeHeight, then the ambient colours; not-set tags
// and tags the skin lacks leave their colour as it is.
class SkinColorSetterFogBehaviour : public Component {
 public:
  SkinTag FogCT = SkinTag::NotSetGradient();
  float FogColorGradientRelativeHeight = 0.5f;
  SkinTag AmbientSkyCT = SkinTag::NotSetColor();
  SkinTag AmbientGroundCT = SkinTag::NotSetColor();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override { subscription.Reset(); }

  void ChangeSkin(const Skin& skin);

 private:
  Subscription subscription;
};

}  // namespace sj
