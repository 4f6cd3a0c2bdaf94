/*
 * Routes each colour picked on screen to whatever is being edited. The picker's change event lands
 * in ChangeColor, which runs SkinStep first and then writes the material when one is held.
 * SetColorType and SetupMaterial choose the target and both drop the callback, so a caller that
 * wants its own handler must install it after SetColorType.
 */
#include "game/creator/color_picker_panel.h"

#include "game/creator/creator_changes.h"
#include "game/skins/skins_manager.h"
#include "game/skins/skins_serialize_manager.h"
#include "platform/render/material.h"
#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void ColorPickerPanel::OnInit() {
  if (UiColorPicker* picker = ColorPicker.Get())
    colorChanged = picker->OnColorChanged.SubscribeScoped([this](const glm::vec4& c) { ChangeColor(c); });
}

void ColorPickerPanel::SetColorType(const SkinTag& tag) {
  OnColorChangeAction = nullptr;
  colorType = tag;
  SetColorTitle(tag.DisplayName());
  const SkinsManager* skins = SkinsManager::Instance(GetScene());
  const Skin* active = skins ? skins->ActiveSkin().get() : nullptr;
  SetDefaultColor(active ? active->GetColor(tag) : glm::vec4(1.f));
}

void ColorPickerPanel::SetupMaterial(std::shared_ptr<Material> material, std::string property) {
  OnColorChangeAction = nullptr;
  colorType = SkinTag::NotSet();
  materialToEdit = std::move(material);
  propertyToEdit = std::move(property);
  // With a null material both targets are now empty: later picks change nothing, and the title and
  // the remembered colour stay as they were.
  if (!materialToEdit) return;
  SetColorTitle(materialToEdit->Name);
  SetDefaultColor(materialToEdit->GetColor(propertyToEdit));
}

void ColorPickerPanel::SetColorTitle(std::string_view title) {
  if (UiText* text = ColorTitle.Get()) text->SetText(title);
}

void ColorPickerPanel::SetDefaultColor(const glm::vec4& color) {
  if (UiColorPicker* picker = ColorPicker.Get()) picker->SetCurrentColor(color);
  previousColor = color;
}

void ColorPickerPanel::ChangeColor(const glm::vec4& color) {
  SkinStep(colorType, color);
  if (!materialToEdit) return;
  materialToEdit->SetColor(propertyToEdit, color);
  ReportCreatorChange(GetScene(), "material " + materialToEdit->Name + " " + propertyToEdit + " = " +
                                      FormatHexColor(color));
}

void ColorPickerPanel::OnCancelClick() {
  if (UiColorPicker* picker = ColorPicker.Get()) picker->SetCurrentColor(previousColor);
  // Takes the same path as a pick, so a gradient edit is undone through its callback and the skins
  // are stored again.
  SkinStep(colorType, previousColor);
}

// Gives up the panel's share of the material, so a closed panel does not keep it alive.
void ColorPickerPanel::OnClose() { materialToEdit.reset(); }

void ColorPickerPanel::SkinStep(const SkinTag& tag, const glm::vec4& color) {
  if (tag.IsNotSet()) return;
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  if (OnColorChangeAction) {
    OnColorChangeAction(color);
  } else {
    std::shared_ptr<Skin> active = skins ? skins->ActiveSkin() : nullptr;
    if (!active) return;
    SkinColor* entry = nullptr;
    // Unset entries with the same tag are passed over; among duplicates only the first set one
    // changes.
    for (SkinColor& c : active->Colors)
      if (c.IsSet && c.Tag == tag) {
        entry = &c;
        break;
      }
    if (!entry) return;
    entry->SetColor(color);
    skins->ChangeSkin(active);
    ReportCreatorChange(GetScene(), "skin " + active->Name + " colour " + tag.DisplayName() + " = " +
                                        FormatHexColor(color));
  }
  // Reached after the callback as well as after a direct edit. A missing skin or entry has
  // returned by now, so nothing is stored for it.
  if (SkinsSerializeManager* store = SkinsSerializeManager::Instance(GetScene())) store->SaveCurrentSkins();
}

}  // namespace sj
