/*
 * Gives a sprite quad its default material and works out its extent. WorldBounds builds on
 * QuadSize, so an explicit Size resizes the box too, while the pivot still comes from the sprite.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/transform.h"

namespace sj {

SpriteRenderer::SpriteRenderer() : Renderer(RendererKind::Sprite) {
  CastShadows = false;
  SetSharedMaterial(DefaultMaterial());
}

SpriteRenderer::SpriteRenderer(std::shared_ptr<Sprite> value) : SpriteRenderer() {
  sprite = std::move(value);
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
  auto material = Material::Create(shaders::kSprite);
  material->Blend = BlendMode::Alpha;
  material->DoubleSided = true;
  return material;
}

glm::vec2 SpriteRenderer::QuadSize() const {
  if (Size.x != 0.f || Size.y != 0.f) return Size;
  return sprite ? sprite->WorldSize() : glm::vec2(0.f);
}

bool SpriteRenderer::UsesGradientShader() const {
  const Material* m = SharedMaterial();
  return m && m->Shader() == shaders::kSpriteGradient;
}

// With a centred pivot and a 2 by 1 quad, the local box runs from (-1, -0.5) to (1, 0.5), flat in
// z, before the transform is applied.
Bounds SpriteRenderer::WorldBounds() const {
  glm::vec2 size = QuadSize();
  glm::vec2 pivot = sprite ? sprite->Pivot : glm::vec2(0.5f);
  Bounds local{glm::vec3(-pivot * size, 0.f), glm::vec3((glm::vec2(1.f) - pivot) * size, 0.f)};
  return TransformBounds(local, GetTransform().LocalToWorld());
}

}  // namespace sj
