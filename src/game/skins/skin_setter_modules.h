// The ten kinds of skin setter module, one per kind of visual a skin recolours: camera
// background, UI graphic, light, a shared material, particles, a mesh renderer's own material,
// a gradient sprite, a sprite, a UI text's outline and a trail. Each names its tags as fields.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "game/skins/skin_setter_module.h"

namespace sj {

class Camera;
class UiGraphic;
class UiText;
class Light;
class Material;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TrailRenderer;

// Background colour; with a gradient tag also the sky gradient (top = the gradient at 0,
// horizon = at 1).
class SkinSetterModuleCamera : public SkinSetterModule<Camera> {
 public:
  SkinTag BackgroundColorType = SkinTag::NotSetColor();
  SkinTag BackgroundGradientType = SkinTag::NotSetGradient();

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleGraphic : public SkinSetterModule<UiGraphic> {
 public:
  const SkinTag& ColorType() const { return colorType; }
  // Stores the tag and applies the active skin at once.
  void SetColorType(const SkinTag& tag);

 protected:
  void SetSkinInternal(const Skin& skin) override;

 private:
  SkinTag colorType = SkinTag::NotSetColor();
};

class SkinSetterModuleLight : public SkinSetterModule<Light> {
 public:
  SkinTag ColorType = SkinTag::NotSetColor();

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

// A material shared by many objects (all of them change). Unlike the other modules both
// properties are always written: a tag that is not set writes transparent black.
class SkinSetterModuleMaterial : public SkinSetterModuleBase {
 public:
  std::shared_ptr<sj::Material> Material;
  SkinTag BaseColorType = SkinTag::NotSetColor();
  SkinTag EmissionColorType = SkinTag::NotSetColor();
  std::string BaseColorReferenceTag = "_BaseColor";
  std::string EmissionColorReferenceTag = "_EmissionColor";
  bool HasTarget() const override { return Material != nullptr; }

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleParticleSystem : public SkinSetterModule<ParticleSystem> {
 public:
  SkinTag StartColorType = SkinTag::NotSetColor();
  SkinTag GradientColorOverLifetimeType = SkinTag::NotSetGradient();
  SkinTag GradientColorBySpeedType = SkinTag::NotSetGradient();

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

// The renderer's own copy of one material slot (others using the material are untouched).
class SkinSetterModuleRenderer : public SkinSetterModule<Renderer> {
 public:
  SkinTag BaseColorType = SkinTag::NotSetColor();
  SkinTag EmissionColorType = SkinTag::NotSetColor();
  std::string BaseColorReferenceTag = "_BaseColor";
  std::string EmissionColorReferenceTag = "_EmissionColor";
  // Which material slot (a glove's mitt is slot 0, its cuff slot 1).
  std::size_t Slot = 0;

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

// A sprite drawn with the two-colour gradient shader: "_TopColor" = the gradient's first colour
// key, "_BottomColor" = its last.
class SkinSetterModuleSpriteGradient : public SkinSetterModule<SpriteRenderer> {
 public:
  SkinTag GradientType = SkinTag::NotSetGradient();

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleSpriteRenderer : public SkinSetterModule<SpriteRenderer> {
 public:
  SkinTag SpriteType = SkinTag::NotSetSprite();
  SkinTag ColorType = SkinTag::NotSetColor();

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

// The outline, rounded to 8 bits per channel as the text engine stores it.
class SkinSetterModuleText : public SkinSetterModule<UiText> {
 public:
  SkinTag OutlineColorType = SkinTag::NotSetColor();

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleTrailRenderer : public SkinSetterModule<TrailRenderer> {
 public:
  SkinTag GradientType = SkinTag::NotSetGradient();

 protected:
  void SetSkinInternal(const Skin& skin) override;
};

}  // namespace sj
