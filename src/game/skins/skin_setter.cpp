/*
 * Picks the modules that suit the object's components and passes life-cycle steps and skins on to
 * them in list order. The modules are members of the setter and the list holds only pointers to
 * them, so a module's tags outlast its removal from the list. They are initialized on creation,
 * started on the first frame and disposed at the end.
 */
#include "game/skins/skin_setter.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void SkinSetter::OnCreated() { Initialize(); }

void SkinSetter::Initialize() {
  skinSetterModules.clear();
  const SceneObject& object = Object();
  const auto* sprite = object.GetComponent<SpriteRenderer>();
  if (object.GetComponent<Camera>()) AddModule<SkinSetterModuleCamera>();
  if (object.GetComponent<UiGraphic>()) AddModule<SkinSetterModuleGraphic>();
  if (object.GetComponent<Light>()) AddModule<SkinSetterModuleLight>();
  if (object.GetComponent<ParticleSystem>()) AddModule<SkinSetterModuleParticleSystem>();
  if (object.GetComponent<Renderer>() && !sprite) AddModule<SkinSetterModuleRenderer>();
  // The gradient module writes shader colours to the material, so it needs both a material and the
  // gradient shader; the plain sprite module is added as well.
  if (sprite && sprite->SharedMaterial() && sprite->UsesGradientShader())
    AddModule<SkinSetterModuleSpriteGradient>();
  if (sprite) AddModule<SkinSetterModuleSpriteRenderer>();
  if (object.GetComponent<UiText>()) AddModule<SkinSetterModuleText>();
  if (object.GetComponent<TrailRenderer>()) AddModule<SkinSetterModuleTrailRenderer>();
  if (skinSetterModules.empty()) AddModule<SkinSetterModuleMaterial>();
}

void SkinSetter::OnFirstFrame() {
  // From here on AddModule starts a late module at once, as this loop will not come round for it.
  started = true;
  for (SkinSetterModuleBase* module : skinSetterModules) module->StartModule();
}

void SkinSetter::OnDestroyed() {
  for (SkinSetterModuleBase* module : skinSetterModules) module->Dispose();
}

void SkinSetter::SetSkin(const Skin& skin) {
  if (!IsActive) return;
  for (SkinSetterModuleBase* module : skinSetterModules) module->SetSkin(skin);
}

void SkinSetter::SetChangeType(SkinChangeType type) {
  // Goes through the members, not the list, so a module added later has the type too. StartModule
  // reads the type once, when it picks its event.
  for (SkinSetterModuleBase* module :
       std::initializer_list<SkinSetterModuleBase*>{&ModuleCamera, &ModuleGraphic, &ModuleLight, &ModuleMaterial,
                                                    &ModuleParticleSystem, &ModuleRenderer, &ModuleSpriteGradient,
                                                    &ModuleSpriteRenderer, &ModuleText, &ModuleTrailRenderer})
    module->ChangeType = type;
}

bool SkinSetter::RemoveModule(SkinSetterModuleBase& module) {
  const auto found = std::find(skinSetterModules.begin(), skinSetterModules.end(), &module);
  if (found == skinSetterModules.end()) return false;
  // The module lives on as a member after leaving the list, so without this its subscription would
  // keep colouring the object.
  module.Dispose();
  skinSetterModules.erase(found);
  return true;
}

}  // namespace sj
