#include "game/generation/material_colorizer.h"

#include <glm/vec4.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace sj {

void MaterialColorizer::Colorize(Color32 color, SceneObject& object) {
  Renderer* renderer = object.GetComponent<Renderer>();
  if (!renderer) renderer = object.GetComponentInChildren<Renderer>(true);
  if (!renderer) return;
  renderer->GetMaterial().SetColor(properties::kBaseColor, glm::vec4(color) / 255.f);
}

}  // namespace sj
