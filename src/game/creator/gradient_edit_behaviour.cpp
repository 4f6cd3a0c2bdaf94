/*
 * Shows the two ends of one gradient of the active skin as swatches, read again every frame, and
 * edits them through the shared colour picker. A click opens the picker with a callback; each pick
 * then runs UpdateGradientColor, which rebuilds the gradient and hands the skin to the manager.
 * Storing the skins is left to the picker, which does it after the callback returns.
 */
#include "game/creator/gradient_edit_behaviour.h"

#include <vector>

#include "game/creator/color_picker_panel.h"
#include "game/creator/creator_changes.h"
#include "game/skins/skins_manager.h"
#include "game/skins/skins_serialize_manager.h"
#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void GradientEditBehaviour::OnCreated() {
  if (UiText* name = GradientNameText.Get()) name->SetText(ColorType.DisplayName());
}

void GradientEditBehaviour::OnFrame() {
  // Alpha is forced to 1 so that a see-through key still gives a solid swatch.
  if (UiImage* top = TopButton.Get()) top->Color = glm::vec4(glm::vec3(KeyColor(1)), 1.f);
  if (UiImage* bottom = BotButton.Get()) bottom->Color = glm::vec4(glm::vec3(KeyColor(0)), 1.f);
}

glm::vec4 GradientEditBehaviour::KeyColor(int index) const {
  const SkinsManager* skins = SkinsManager::Instance(GetScene());
  const Skin* active = skins ? skins->ActiveSkin().get() : nullptr;
  const Gradient* gradient = active ? active->FindGradient(ColorType) : nullptr;
  if (!gradient || gradient->ColorKeys().size() <= static_cast<std::size_t>(index)) return glm::vec4(1.f);
  return gradient->ColorKeys()[static_cast<std::size_t>(index)].Color;
}

void GradientEditBehaviour::OpenPicker(int index, const char* end) {
  ColorPickerPanel* picker = PanelRegistry::Of(GetScene()).Open<ColorPickerPanel>();
  if (!picker) return;
  // The callback outlives this call, so it holds a Ref and looks the row up at each pick; once the
  // row is gone a pick changes no gradient.
  Ref<GradientEditBehaviour> self(this);
  const float time = static_cast<float>(index);
  picker->SetColorType(ColorType);  // a gradient tag: the picker's skin step goes to the callback
  picker->OnColorChangeAction = [self, index, time](const glm::vec4& color) {
    if (GradientEditBehaviour* edit = self.Get()) edit->UpdateGradientColor(edit->ColorType, color, index, time);
  };
  // Replaces the start colour and title that SetColorType took from the tag itself, so Cancel
  // restores this key's colour.
  picker->SetDefaultColor(KeyColor(index));
  picker->SetColorTitle(ColorType.DisplayName() + end);
}

void GradientEditBehaviour::UpdateGradientColor(const SkinTag& tag, const glm::vec4& color, int index,
                                                float time) {
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  std::shared_ptr<Skin> active = skins ? skins->ActiveSkin() : nullptr;
  const Gradient* current = active ? active->FindGradient(tag) : nullptr;
  if (!current || index < 0) return;
  std::vector<GradientColorKey> keys = current->ColorKeys();
  // A one-key gradient edited at index 1 grows to two keys; keys beyond the index are kept.
  if (keys.size() <= static_cast<std::size_t>(index)) keys.resize(static_cast<std::size_t>(index) + 1);
  // The time is written with the colour, so a key that stood elsewhere moves to the time passed
  // in.
  keys[static_cast<std::size_t>(index)] = {color, time};
  Gradient gradient = *current;
  gradient.SetColorKeys(std::move(keys));
  active->SetGradient(tag, gradient);
  skins->ChangeSkin(active);
  ReportCreatorChange(GetScene(), "skin " + active->Name + " gradient " + tag.DisplayName() +
                                      (index == 0 ? " bottom" : " top") + " = " + FormatHexColor(color));
}

}  // namespace sj
