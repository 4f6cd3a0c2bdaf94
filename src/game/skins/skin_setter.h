// SkinSetter: the component that makes one object follow the skin. It looks at the visual
// components its object carries, builds one module per kind (camera, UI graphic, light,
// particles, renderer, gradient sprite, sprite, text, trail; a material module otherwise) and
// the modules apply their tags' values whenever the skin changes.
#pragma once

#include <type_traits>
#include <vector>

#include "game/skins/skin_setter_modules.h"
#include "platform/core/component.h"

namespace sj {

// Rules:
// - When created it builds its module list, in the order of the kinds above, from the modules
//   configured on it (their tags set before creation, as a template does).
// - On its first frame each module subscribes and applies the current skin; when destroyed
//   each unsubscribes (skipped once the skins manager is gone).
// - While IsActive is false it applies nothing.
class SkinSetter : public Component {
 public:
  SkinSetterModuleCamera ModuleCamera;
  SkinSetterModuleGraphic ModuleGraphic;
  SkinSetterModuleLight ModuleLight;
  SkinSetterModuleMaterial ModuleMaterial;
  SkinSetterModuleParticleSystem ModuleParticleSystem;
  SkinSetterModuleRenderer ModuleRenderer;
  SkinSetterModuleSpriteGradient ModuleSpriteGradient;
  SkinSetterModuleSpriteRenderer ModuleSpriteRenderer;
  SkinSetterModuleText ModuleText;
  SkinSetterModuleTrailRenderer ModuleTrailRenderer;

  bool IsActive = true;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // Every module of the list applies the skin, in list order (nothing while inactive).
  void SetSkin(const Skin& skin);
  // Every module follows the blend (Lerp) or only the active skin (Normal); set before start.
  void SetChangeType(SkinChangeType type);

  const std::vector<SkinSetterModuleBase*>& Modules() const { return skinSetterModules; }
  template <class M>
  M* GetModule() const;
  // The module, added to the list when missing.
  template <class M>
  M& GetModuleSafe() { return AddModule<M>(); }
  template <class M>
  M& AddModule();
  template <class M>
  bool RemoveModule() { return RemoveModule(Member<M>()); }
  bool RemoveModule(SkinSetterModuleBase& module);

 private:
  void Initialize();
  template <class M>
  M& Member();

  std::vector<SkinSetterModuleBase*> skinSetterModules;
  bool started = false;
};

template <class M>
M* SkinSetter::GetModule() const {
  M& member = const_cast<SkinSetter*>(this)->Member<M>();
  for (SkinSetterModuleBase* m : skinSetterModules)
    if (m == &member) return &member;
  return nullptr;
}

template <class M>
M& SkinSetter::AddModule() {
  if (M* found = GetModule<M>()) return *found;
  M& member = Member<M>();
  member.Initialize(*this);
  skinSetterModules.push_back(&member);
  if (started) member.StartModule();
  return member;
}

template <class M>
M& SkinSetter::Member() {
  if constexpr (std::is_same_v<M, SkinSetterModuleCamera>) return ModuleCamera;
  else if constexpr (std::is_same_v<M, SkinSetterModuleGraphic>) return ModuleGraphic;
  else if constexpr (std::is_same_v<M, SkinSetterModuleLight>) return ModuleLight;
  else if constexpr (std::is_same_v<M, SkinSetterModuleMaterial>) return ModuleMaterial;
  else if constexpr (std::is_same_v<M, SkinSetterModuleParticleSystem>) return ModuleParticleSystem;
  else if constexpr (std::is_same_v<M, SkinSetterModuleRenderer>) return ModuleRenderer;
  else if constexpr (std::is_same_v<M, SkinSetterModuleSpriteGradient>) return ModuleSpriteGradient;
  else if constexpr (std::is_same_v<M, SkinSetterModuleSpriteRenderer>) return ModuleSpriteRenderer;
  else if constexpr (std::is_same_v<M, SkinSetterModuleText>) return ModuleText;
  else return ModuleTrailRenderer;
}

}  // namespace sj
