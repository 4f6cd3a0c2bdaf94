// A sprite renderer: a textured quad in its object's XY plane (facing -Z, toward a camera looking
// along +Z), tinted by Color, optionally turned to face the camera. Icons, checkpoint flags and
// gradient backdrops use it; the skins set its image, tint or gradient colours.
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace sj {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();
  explicit SpriteRenderer(std::shared_ptr<Sprite> sprite);

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  // Null draws nothing.
  void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

  glm::vec4 Color{1.f};
  bool FlipX = false;
  bool FlipY = false;
  // Turns the quad toward the camera every frame (keeping it upright).
  bool Billboard = false;
  // When set (non-zero), the quad has this world size instead of the sprite's own.
  glm::vec2 Size{0.f};

  // The quad's size in the object's local units.
  glm::vec2 QuadSize() const;
  // Whether the shared material uses the two-colour gradient shader.
  bool UsesGradientShader() const;
  Bounds WorldBounds() const;

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  std::shared_ptr<Sprite> sprite;
};

}  // namespace sj
