/*
 * Collects the setters below an object and flips their graphic modules between two colour tags; a
 * setter without a graphic module in its list gets one added by the toggle.
 */
#include "game/skins/skin_setter_group.h"

#include "game/skins/skin_setter.h"
#include "platform/core/scene_object.h"

namespace sj {

void SkinSetterGroup::Initialize() {
  TargetsSkinSetters.clear();
  Object().GetComponentsInChildren<SkinSetter>(TargetsSkinSetters, true);
}

void SkinSetterGroupGraphic::Toggle() {
  for (SkinSetter* setter : TargetsSkinSetters) {
    if (!setter) continue;
    SkinSetterModuleGraphic& graphic = setter->GetModuleSafe<SkinSetterModuleGraphic>();
    graphic.SetColorType(graphic.ColorType() == SkinColorTypeTwo ? SkinColorTypeOne : SkinColorTypeTwo);
  }
}

}  // namespace sj
