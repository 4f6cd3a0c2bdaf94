/*
 * Binds a button to one skin colour tag at creation, giving the tag to the skin setter and its
 * name to the label. A click opens the shared colour picker on the same tag.
 */
#include "game/creator/skin_color_edit_behaviour.h"

#include "game/creator/color_picker_panel.h"
#include "game/skins/skin_setter.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void SkinColorEditBehaviour::OnCreated() {
  if (SkinSetter* setter = ButtonSkinColorSetter.Get()) setter->ModuleGraphic.SetColorType(TypeToEdit);
  if (UiText* name = SkinColorTypeName.Get()) name->SetText(TypeToEdit.DisplayName());
}

void SkinColorEditBehaviour::OnColorClick() {
  if (ColorPickerPanel* picker = PanelRegistry::Of(GetScene()).Open<ColorPickerPanel>())
    picker->SetColorType(TypeToEdit);
}

}  // namespace sj
