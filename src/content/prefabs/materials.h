// The lit material of the arenas' low-poly look, which every prefab and level object wears:
// one colour and a smoothness, named so the skin setters can find the parts that wear it.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

namespace sj {

class Material;

std::shared_ptr<Material> LitMaterial(const glm::vec4& color, float smoothness, const char* name);

}  // namespace sj
