// The image-to-objects generator: one object per opaque pixel of a small picture, laid flat in
// the horizontal plane, each announced with its pixel's colour (MaterialColorizer paints it).
// The level builder makes the arenas' floor pictures with it.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "game/generation/collector.h"
#include "game/generation/generator.h"
#include "game/generation/positioner.h"
#include "platform/core/event.h"
#include "platform/core/object_template.h"
#include "platform/render/texture.h"

namespace sj {

class PixelarObjectGenerator;

// The image generation lays its own grid; the positioner only fills the generator's role. It is
// reachable as PixelarObjectGenerator::PixelarObjectGeneratorPositioner.
class PixelarObjectGeneratorPositioner : public IPositioner<SceneObject, PixelarObjectGenerator> {
 public:
  glm::vec3 Place(SceneObject& /*object*/) override { return glm::vec3(0.f); }
  void Initialize(PixelarObjectGenerator& owner) override { generator = &owner; }
  PixelarObjectGenerator* Generator() const { return generator; }

 private:
  PixelarObjectGenerator* generator = nullptr;
};

// Rules:
// - Generate() reads the picture row by row from the bottom row up; pixel (c, r) with an alpha
//   above 0 becomes an object of `template_` at the generator's position plus (objectSpacing * c,
//   0, objectSpacing * r), identity rotation, as a child of the generator. The bottom row lies
//   nearest the generator and the rows go away along +z; transparent pixels leave gaps.
// - The objects stand at the generator's own height: a picture on a raised floor lies on it.
// - Each object is collected (when a collector is set), then onObjectGenerated is raised with
//   the pixel's colour and the object.
// - With `sprite` set, its rectangle of its texture becomes `texture` first (point filtered,
//   clamped); a rectangle reaching past the texture is cut to it.
// - Clear() destroys every child of the generator, last child first.
// - Generate(template) and ResetPosition() are not supported and throw std::logic_error.
class PixelarObjectGenerator
    : public Generator<PixelarObjectGenerator, Collector,
                       PixelarObjectGeneratorPositioner, SceneObject*, const ObjectTemplate*> {
 public:
  using PixelarObjectGeneratorPositioner = ::sj::PixelarObjectGeneratorPositioner;

  static constexpr float DEFAULT_OBJECT_SPACING = 5.f;

  // Set on the component.
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Sprite> sprite;
  const ObjectTemplate* template_ = nullptr;  // "template" is a keyword
  float objectSpacing = DEFAULT_OBJECT_SPACING;
  Event<Color32, SceneObject&> onObjectGenerated;

  PixelarObjectGenerator();

  // Builds the grid; gives the number of objects made.
  int Generate();
  SceneObject* Generate(const ObjectTemplate* entity) override;
  void Clear() override;
  using Generator::Clear;
  void ResetPosition() override;
};

}  // namespace sj
