/*
 * Keeps a button in step with one material colour. The swatch is read from the material on every
 * frame, so a pick made in the colour picker shows here without any message back. While no
 * material is known the name reads "..." and a click does nothing.
 */
#include "game/creator/material_editor_behaviour.h"

#include "game/creator/color_picker_panel.h"
#include "platform/render/material.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void MaterialEditorBehaviour::OnFrame() {
  if (!MaterialToEdit && FindMaterial) {
    MaterialToEdit = FindMaterial();
    ShowName();
  }
  if (!MaterialToEdit) return;
  if (UiGraphic* graphic = TargetGraphic.Get())
    graphic->Color = glm::vec4(glm::vec3(MaterialToEdit->GetColor(Property)), 1.f);
}

void MaterialEditorBehaviour::OnColorClick() {
  if (!MaterialToEdit) return;
  if (ColorPickerPanel* picker = PanelRegistry::Of(GetScene()).Open<ColorPickerPanel>())
    picker->SetupMaterial(MaterialToEdit, Property);
}

void MaterialEditorBehaviour::ShowName() {
  if (UiText* name = SkinColorTypeName.Get()) name->SetText(MaterialToEdit ? MaterialToEdit->Name : "...");
}

}  // namespace sj
