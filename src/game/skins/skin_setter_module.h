// The base of the skin setter's modules: one module colours one kind of visual component of
// the setter's object. It follows either the active skin or every step of a blend, and inside a
// generated level it shows that level's skin, so levels built ahead wear their own colours.
#pragma once

#include "game/skins/skin.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class SkinSetter;
class SkinsManager;
class LevelInfo;

enum class SkinChangeType { Normal = 0, Lerp = 1 };

// Rules:
// - Initialize stores the setter and finds the target on the setter's object when none was set.
// - StartModule (the setter's first frame) finds the enclosing level, subscribes to
//   OnActiveSkinChange (Normal) or OnLerpingSkinChange (Lerp) and applies the active skin.
// - SetSkin(skin): inside a level the skin becomes the level's skin (a level object never shows
//   the blend); then, while the setter is active, SetSkinInternal applies it.
// - A tag that is not set leaves its property alone; so does a tag the skin lacks.
class SkinSetterModuleBase {
 public:
  virtual ~SkinSetterModuleBase() = default;

  virtual void Initialize(SkinSetter& setter);
  virtual void StartModule();
  virtual void Dispose() { subscription.Reset(); }
  virtual bool ValidateSet(const SkinTag& tag) const { return !tag.IsNotSet(); }
  void SetSkin(const Skin& skin);
  // Applies the manager's active skin, when there is one.
  void SetSkin();

  SkinSetter* GetSkinSetter() const { return skinSetter; }
  SkinChangeType ChangeType = SkinChangeType::Normal;
  // The enclosing generated level, if any (found at the start).
  const LevelInfo* Level() const { return levelInfo; }
  // Whether the module has something to colour.
  virtual bool HasTarget() const = 0;

 protected:
  virtual void RetrieveTarget() {}
  virtual void SetSkinInternal(const Skin& skin) = 0;
  SkinsManager* Manager() const { return manager.Get(); }

  SkinSetter* skinSetter = nullptr;

 private:
  const LevelInfo* levelInfo = nullptr;
  Ref<SkinsManager> manager;
  Subscription subscription;
};

// A module whose target is a component T on the setter's object (or one set by hand).
template <class T>
class SkinSetterModule : public SkinSetterModuleBase {
 public:
  T* Target() const { return target; }
  void SetTarget(T* value) { target = value; }
  bool HasTarget() const override { return target != nullptr; }

 protected:
  void RetrieveTarget() override;

  T* target = nullptr;
};

}  // namespace sj
