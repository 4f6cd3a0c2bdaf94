#include "content/levels/level_props.h"

#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/levels/level_objects.h"
#include "content/prefabs/skin_setters.h"
#include "content/prefabs/materials.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

constexpr glm::vec3 kCrateSize{0.8f, 0.8f, 0.8f};
constexpr glm::vec3 kBarrelSize{0.7f, 1.f, 0.7f};
constexpr glm::vec3 kBouncyBlockSize{1.f, 0.6f, 1.f};
constexpr glm::vec3 kConfettiSize{0.14f, 0.01f, 0.09f};
constexpr std::array<glm::vec4, 5> kConfettiColours{{{1.f, 0.32f, 0.55f, 1.f},
                                                     {1.f, 0.84f, 0.2f, 1.f},
                                                     {0.25f, 0.8f, 0.95f, 1.f},
                                                     {0.45f, 0.88f, 0.35f, 1.f},
                                                     {1.f, 1.f, 1.f, 1.f}}};

struct PropAssets {
  std::shared_ptr<Mesh> Box = Mesh::Create(primitives::Box(), "Prop Box");
  // White, so a colourizer's copy takes the pixel's colour as it is.
  std::shared_ptr<Material> Tile = LitMaterial(glm::vec4(1.f), 0.1f, "Pixel Tile");
  std::array<std::shared_ptr<Material>, kConfettiColours.size()> Confetti = [] {
    std::array<std::shared_ptr<Material>, kConfettiColours.size()> made;
    for (std::size_t i = 0; i < made.size(); ++i)
      made[i] = LitMaterial(kConfettiColours[i], 0.4f, "Confetti Piece");
    return made;
  }();
};

SceneObject& FlatBox(SceneObject& root, const char* name, const std::shared_ptr<Mesh>& mesh,
                     const std::shared_ptr<Material>& material, const glm::vec3& size) {
  SceneObject& piece = root.GetScene().CreateObject(name, &root.GetTransform());
  piece.GetTransform().SetLocalPosition({0.f, size.y * 0.5f, 0.f});
  piece.GetTransform().SetLocalScale(size);
  auto& renderer = piece.AddComponent<MeshRenderer>();
  renderer.SharedMesh = mesh;
  renderer.SetSharedMaterials({material});
  return piece;
}

void BuildPixelTile(SceneObject& root) {
  const PropAssets& assets = root.GetScene().PerScene<PropAssets>();
  FlatBox(root, "Tile", assets.Box, assets.Tile, glm::vec3(1.f));
}

// Each piece draws its colour and turn from the shared generator, so a seeded run strews the
// same confetti.
void BuildConfettiPiece(SceneObject& root) {
  Scene& scene = root.GetScene();
  const PropAssets& assets = scene.PerScene<PropAssets>();
  Random& random = scene.GetRandom();
  const auto colour =
      static_cast<std::size_t>(random.Range(0, static_cast<int>(kConfettiColours.size())));
  SceneObject& piece = FlatBox(root, "Paper", assets.Box, assets.Confetti[colour], kConfettiSize);
  piece.GetTransform().SetLocalRotation(EulerDegrees({0.f, random.Range(0.f, 180.f), 0.f}));
}

struct PropTemplateStore {
  std::unique_ptr<LevelPropTemplates> Templates;
};

}  // namespace

const LevelPropTemplates& RegisterLevelPropTemplates(Scene& scene) {
  auto& store = scene.PerScene<PropTemplateStore>();
  if (store.Templates) return *store.Templates;
  // The level objects build under the template's root, at its origin, facing +z.
  store.Templates = std::make_unique<LevelPropTemplates>(LevelPropTemplates{
      {std::string(kCratePropTemplate),
       [](SceneObject& root) {
         BuildPushable(root.GetScene(), root, "Crate", {glm::vec3(0.f), kCrateSize, 0.f}, 1);
         AddLevelObjectSkinSetters({&root});
       }},
      {std::string(kBarrelPropTemplate),
       [](SceneObject& root) {
         BuildPushable(root.GetScene(), root, "Barrel", {glm::vec3(0.f), kBarrelSize, 0.f}, 2);
         AddLevelObjectSkinSetters({&root});
       }},
      {std::string(kBouncyBlockPropTemplate),
       [](SceneObject& root) {
         BuildBouncyBlock(root.GetScene(), root, "Bouncy Block",
                          {glm::vec3(0.f), kBouncyBlockSize, 0.f});
         AddLevelObjectSkinSetters({&root});  // the level's skin, as its built-in objects wear it
       }},
      {std::string(kPixelTileTemplate), BuildPixelTile},
      {std::string(kConfettiPieceTemplate), BuildConfettiPiece},
  });
  const LevelPropTemplates& t = *store.Templates;
  for (const ObjectTemplate* each :
       {&t.Crate, &t.Barrel, &t.BouncyBlock, &t.PixelTile, &t.ConfettiPiece})
    scene.Templates().Register(*each);
  return t;
}

}  // namespace sj
