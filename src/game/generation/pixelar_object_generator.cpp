#include "game/generation/pixelar_object_generator.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "game/generation/level_label.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// The sprite's rectangle of its texture as a texture of its own, cut to the texture's edges.
std::shared_ptr<Texture> SpriteTexture(const Sprite& sprite) {
  const Texture& source = *sprite.SourceTexture;
  const int x = std::clamp(static_cast<int>(sprite.Rect.x), 0, source.Width());
  const int y = std::clamp(static_cast<int>(sprite.Rect.y), 0, source.Height());
  const int w = std::clamp(static_cast<int>(sprite.Rect.z), 0, source.Width() - x);
  const int h = std::clamp(static_cast<int>(sprite.Rect.w), 0, source.Height() - y);
  if (w == 0 || h == 0) return nullptr;
  auto texture = Texture::Create(w, h);
  texture->SetPixels32(source.GetPixels32(x, y, w, h));
  texture->Filter = FilterMode::Point;
  texture->Wrap = WrapMode::Clamp;
  texture->Name = sprite.Name;
  texture->Apply();
  return texture;
}

}  // namespace

PixelarObjectGenerator::PixelarObjectGenerator() {
  positioner = std::make_unique<PixelarObjectGeneratorPositioner>();
}

int PixelarObjectGenerator::Generate() {
  if (sprite) {
    texture = sprite->SourceTexture ? SpriteTexture(*sprite) : nullptr;
    if (!texture)
      GetLog().Warning(Concat("PixelarObjectGenerator '", Name(), "': the sprite shows no pixels"));
  }
  if (!texture || !template_) {
    GetLog().Warning(Concat("PixelarObjectGenerator '", Name(), "': no ",
                            texture ? "template" : "image", " to generate from"));
    return 0;
  }
  Scene& scene = GetScene();
  const std::vector<Color32>& pixels = texture->GetPixels32();
  const int width = texture->Width();
  const int height = texture->Height();
  const glm::vec3 origin = GetTransform().Position();
  const glm::quat identity(1.f, 0.f, 0.f, 0.f);
  int made = 0;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const Color32 pixel = pixels[static_cast<std::size_t>(r * width + c)];
      if (pixel.a == 0) continue;
      const glm::vec3 at = origin + glm::vec3(objectSpacing * static_cast<float>(c), 0.f,
                                              objectSpacing * static_cast<float>(r));
      SceneObject& object = scene.Instantiate(*template_, at, identity, &GetTransform());
      if (Collector* keeper = collector.Get()) keeper->Collect(object);
      onObjectGenerated.Raise(pixel, object);
      ++made;
    }
  }
  GetLog().Info(Concat("generated: ", made, " objects from a ", width, "x", height, " image (",
                       LevelLabel(Object()), ")"));
  return made;
}

SceneObject* PixelarObjectGenerator::Generate(const ObjectTemplate* /*entity*/) {
  throw std::logic_error(
      "PixelarObjectGenerator makes its objects from its image: call Generate()");
}

void PixelarObjectGenerator::Clear() {
  const std::vector<Transform*> children = GetTransform().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    GetScene().Destroy((*it)->Object());
}

void PixelarObjectGenerator::ResetPosition() {
  throw std::logic_error("PixelarObjectGenerator lays no chain: it has no position to reset");
}

}  // namespace sj
