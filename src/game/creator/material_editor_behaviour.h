// One button of the creator screen per material colour (the player's shorts, say): it shows the
// material's name and colour and opens the colour picker on it. Materials that only exist once a
// level is built are found through FindMaterial when first needed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class Material;
class UiGraphic;
class UiText;

class MaterialEditorBehaviour : public Component {
 public:
  Ref<UiText> SkinColorTypeName;
  std::shared_ptr<Material> MaterialToEdit;
  std::string Property = "_BaseColor";
  Ref<UiGraphic> TargetGraphic;
  // Asked every frame while MaterialToEdit is empty.
  std::function<std::shared_ptr<Material>()> FindMaterial;

  void OnCreated() override { ShowName(); }
  void OnFrame() override;
  void OnColorClick();

 private:
  void ShowName();
};

}  // namespace sj
