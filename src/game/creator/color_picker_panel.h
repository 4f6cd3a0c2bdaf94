// The creator's colour picker screen: edits one colour of the active skin, one end of a skin
// gradient (through a callback) or a material colour, each pick shown at once and the skins
// stored as the custom set. Opened by the colour, gradient and material buttons of the creator.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "game/skins/skin_tag.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class Material;
class UiColorPicker;
class UiText;

// Rules:
// - A pick first goes to the skin: to OnColorChangeAction when set, else to the active skin's
//   entry of ColorType (repainted at once); then the skins are stored. Nothing happens on the
//   skin side while ColorType is NotSet, or when the active skin lacks the tag.
// - Then, while a material is being edited, the material's property takes the colour too. A
//   material edit clears ColorType: a colour picked for a material never lands in the skin
//   colour edited before it.
// - Cancel puts back the colour of the start of the edit (picker and skin; not the material).
class ColorPickerPanel : public PanelBase {
 public:
  Ref<UiColorPicker> ColorPicker;
  std::function<void(const glm::vec4&)> OnColorChangeAction;
  Ref<UiText> ColorTitle;

  const SkinTag& ColorType() const { return colorType; }
  // Starts editing a skin colour tag.
  void SetColorType(const SkinTag& tag);
  void SetupMaterial(std::shared_ptr<Material> material, std::string property);
  void SetColorTitle(std::string_view title);
  // The picker's colour, remembered as the colour Cancel restores.
  void SetDefaultColor(const glm::vec4& color);
  void ChangeColor(const glm::vec4& color);
  // The colour is applied already; the screen's Done button only closes it.
  void OnDoneClick() {}
  void OnCancelClick();

  const std::shared_ptr<Material>& MaterialToEdit() const { return materialToEdit; }
  const glm::vec4& PreviousColor() const { return previousColor; }

 protected:
  void OnInit() override;
  void OnClose() override;

 private:
  void SkinStep(const SkinTag& tag, const glm::vec4& color);
  SkinTag colorType;
  std::string propertyToEdit;
  std::shared_ptr<Material> materialToEdit;
  glm::vec4 previousColor{1.f};
  Subscription colorChanged;
};

}  // namespace sj
