/*
 * Writes a skin's colours, gradients and sprites into the components that the modules target. The
 * base class calls SetSkinInternal only when HasTarget holds, so the bodies use their target
 * without a null check. Most values pass through ColourOf or GradientOf, where null means that the
 * property keeps its present value. The shared material module is the exception and writes both of
 * its colours regardless.
 */
#include "game/skins/skin_setter_modules.h"

#include <cmath>

#include "game/skins/skin_setter.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

template <class T>
void SkinSetterModule<T>::RetrieveTarget() {
  // A target set by hand is kept; only an empty one is looked up on the setter's object.
  if (!target && skinSetter) target = skinSetter->Object().template GetComponent<T>();
}

// RetrieveTarget is defined in this source file, so each target type must be instantiated here; a
// module for a new component type needs its own line or it will not link.
template class SkinSetterModule<Camera>;
template class SkinSetterModule<UiGraphic>;
template class SkinSetterModule<Light>;
template class SkinSetterModule<ParticleSystem>;
template class SkinSetterModule<Renderer>;
template class SkinSetterModule<SpriteRenderer>;
template class SkinSetterModule<UiText>;
template class SkinSetterModule<TrailRenderer>;

namespace {

// The colour of a tag the module may apply and the skin holds; null otherwise.
const glm::vec4* ColourOf(const SkinSetterModuleBase& module, const Skin& skin, const SkinTag& tag) {
  return module.ValidateSet(tag) ? skin.FindColor(tag) : nullptr;
}

const Gradient* GradientOf(const SkinSetterModuleBase& module, const Skin& skin, const SkinTag& tag) {
  return module.ValidateSet(tag) ? skin.FindGradient(tag) : nullptr;
}

}  // namespace

void SkinSetterModuleCamera::SetSkinInternal(const Skin& skin) {
  if (const glm::vec4* c = ColourOf(*this, skin, BackgroundColorType)) target->BackgroundColor = *c;
  // The gradient is sampled at its two ends only, so keys in between do not show. UseGradient is
  // only ever switched on here: a later skin without this gradient leaves the earlier one in
  // place.
  if (const Gradient* g = GradientOf(*this, skin, BackgroundGradientType)) {
    target->UseGradient = true;
    target->GradientTop = g->Evaluate(0.f);
    target->GradientBottom = g->Evaluate(1.f);
  }
}

void SkinSetterModuleGraphic::SetColorType(const SkinTag& tag) {
  colorType = tag;
  SetSkin();
}

void SkinSetterModuleGraphic::SetSkinInternal(const Skin& skin) {
  if (const glm::vec4* c = ColourOf(*this, skin, colorType)) target->Color = *c;
}

void SkinSetterModuleLight::SetSkinInternal(const Skin& skin) {
  if (const glm::vec4* c = ColourOf(*this, skin, ColorType)) target->Color = *c;
}

void SkinSetterModuleMaterial::SetSkinInternal(const Skin& skin) {
  // Looked up at every application, so a renamed reference takes effect at the next change.
  Material->SetColor(PropertyToId(BaseColorReferenceTag), skin.GetColor(BaseColorType));
  Material->SetColor(PropertyToId(EmissionColorReferenceTag), skin.GetColor(EmissionColorType));
}

void SkinSetterModuleParticleSystem::SetSkinInternal(const Skin& skin) {
  if (const glm::vec4* c = ColourOf(*this, skin, StartColorType)) {
    // The mode is set along with the colour so that the single start colour is the one in use.
    target->ColorMode = StartColorMode::Constant;
    target->StartColor = *c;
  }
  // Both gradients switch their feature on when they apply; a skin that lacks one neither clears
  // nor disables what an earlier skin set.
  if (const Gradient* g = GradientOf(*this, skin, GradientColorOverLifetimeType)) {
    target->ColorOverLifetimeEnabled = true;
    target->ColorOverLifetime = *g;
  }
  if (const Gradient* g = GradientOf(*this, skin, GradientColorBySpeedType)) {
    target->ColorBySpeedEnabled = true;
    target->ColorBySpeed = *g;
  }
}

void SkinSetterModuleRenderer::SetSkinInternal(const Skin& skin) {
  const glm::vec4* base = ColourOf(*this, skin, BaseColorType);
  const glm::vec4* emission = ColourOf(*this, skin, EmissionColorType);
  // Leaves before GetMaterial, so a renderer with nothing to recolour is not asked for its own
  // material.
  if (!base && !emission) return;
  sj::Material& material = target->GetMaterial(Slot);
  if (base) material.SetColor(PropertyToId(BaseColorReferenceTag), *base);
  if (emission) material.SetColor(PropertyToId(EmissionColorReferenceTag), *emission);
}

void SkinSetterModuleSpriteGradient::SetSkinInternal(const Skin& skin) {
  const Gradient* g = GradientOf(*this, skin, GradientType);
  // A gradient may have no colour keys, and front() and back() on an empty list would be
  // undefined.
  if (!g || g->ColorKeys().empty()) return;
  sj::Material& material = target->GetMaterial();
  // Takes the first and last key colours themselves, whatever their positions, where the camera
  // module evaluates the gradient at 0 and 1.
  material.SetColor(properties::kTopColor, g->ColorKeys().front().Color);
  material.SetColor(properties::kBottomColor, g->ColorKeys().back().Color);
}

void SkinSetterModuleSpriteRenderer::SetSkinInternal(const Skin& skin) {
  // Sprite and colour are independent: either tag may be unset or absent from the skin and the
  // other still applies.
  if (ValidateSet(SpriteType))
    if (const SkinSprite* sprite = skin.FindSprite(SpriteType)) target->SetSprite(sprite->Sprite);
  if (const glm::vec4* c = ColourOf(*this, skin, ColorType)) target->Color = *c;
}

void SkinSetterModuleText::SetSkinInternal(const Skin& skin) {
  const glm::vec4* c = ColourOf(*this, skin, OutlineColorType);
  if (!c) return;
  // Clamps first, then snaps to the nearest of 256 steps: 0.5 gives 127.5, rounds to 128 and
  // becomes 128/255, about 0.502; 1.2 becomes 1.
  const auto to8 = [](float v) { return std::round(std::clamp(v, 0.f, 1.f) * 255.f) / 255.f; };
  target->OutlineColor = {to8(c->r), to8(c->g), to8(c->b), to8(c->a)};
}

void SkinSetterModuleTrailRenderer::SetSkinInternal(const Skin& skin) {
  if (const Gradient* g = GradientOf(*this, skin, GradientType)) target->ColorGradient = *g;
}

}  // namespace sj
