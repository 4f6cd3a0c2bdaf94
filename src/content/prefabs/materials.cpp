#include "content/prefabs/materials.h"

#include "platform/render/material.h"
#include "platform/render/material.h"

namespace sj {

std::shared_ptr<Material> LitMaterial(const glm::vec4& color, float smoothness, const char* name) {
  auto material = Material::Create(shaders::kLit, color);
  material->SetFloat(properties::kSmoothness, smoothness);
  material->Name = name;
  return material;
}

}  // namespace sj
