/*
 * Stores a material's properties in three unsorted lists, one each for colours, floats and
 * textures, keyed by a hash of the name. Setters look the id up first and overwrite or append, so
 * an id occurs at most once per list, though one name may sit in several lists. Getters search
 * linearly and fall back to a neutral value.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/render/texture.h"

namespace sj {

namespace {

// 32-bit FNV-1a: xor a byte in, then multiply, wrapping modulo 2^32. Changing a constant or the
// order changes the ids.
constexpr PropertyId Fnv1a(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    // The cast stops a negative char from sign-extending into the upper bits, so ids do not depend
    // on whether char is signed.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

template <class List>
auto Find(List& list, PropertyId id) {
  return std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.Id == id; });
}

// GetTexture returns a reference, so a miss needs a null pointer that outlives the call.
const std::shared_ptr<Texture> kNoTexture;

}  // namespace

PropertyId PropertyToId(std::string_view name) {
  // Older content names the main colour "_Color"; both reach the same property.
  if (name == properties::kColor) name = properties::kBaseColor;
  return Fnv1a(name);
}

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {
  SetColor(properties::kBaseColor, glm::vec4(1.f));
  SetColor(properties::kEmissionColor, glm::vec4(0.f, 0.f, 0.f, 1.f));
}

std::shared_ptr<Material> Material::Create(std::string shaderName, const glm::vec4& baseColor) {
  auto material = std::make_shared<Material>(std::move(shaderName));
  material->SetColor(baseColor);
  return material;
}

// Copies the property lists but shares the textures, which are held by shared_ptr.
std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

// A queue of 0 or more overrides the blend mode: an Opaque material with RenderQueue 3000 counts
// as transparent.
int Material::EffectiveRenderQueue() const {
  if (RenderQueue >= 0) return RenderQueue;
  return Blend == BlendMode::Opaque ? 2000 : 3000;
}

void Material::SetColor(PropertyId id, const glm::vec4& value) {
  if (auto it = Find(colors, id); it != colors.end()) {
    it->Value = value;
    return;
  }
  colors.push_back({id, value});
}

glm::vec4 Material::GetColor(PropertyId id) const {
  auto it = Find(colors, id);
  return it != colors.end() ? it->Value : glm::vec4(0.f);
}

bool Material::HasColor(PropertyId id) const { return Find(colors, id) != colors.end(); }

glm::vec4 Material::Color() const { return GetColor(properties::kBaseColor); }
void Material::SetColor(const glm::vec4& value) { SetColor(properties::kBaseColor, value); }

void Material::SetFloat(PropertyId id, float value) {
  if (auto it = Find(floats, id); it != floats.end()) {
    it->Value = value;
    return;
  }
  floats.push_back({id, value});
}

float Material::GetFloat(PropertyId id) const {
  auto it = Find(floats, id);
  return it != floats.end() ? it->Value : 0.f;
}

bool Material::HasFloat(PropertyId id) const { return Find(floats, id) != floats.end(); }

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
  SetTexture(PropertyToId(name), std::move(value));
}

// Setting null erases the entry, so HasTexture never reports a null texture.
void Material::SetTexture(PropertyId id, std::shared_ptr<Texture> value) {
  auto it = Find(textures, id);
  if (!value) {
    if (it != textures.end()) textures.erase(it);
    return;
  }
  if (it != textures.end()) {
    it->Value = std::move(value);
    return;
  }
  textures.push_back({id, std::move(value)});
}

const std::shared_ptr<Texture>& Material::GetTexture(PropertyId id) const {
  auto it = Find(textures, id);
  return it != textures.end() ? it->Value : kNoTexture;
}

bool Material::HasTexture(PropertyId id) const { return Find(textures, id) != textures.end(); }

bool Material::HasProperty(std::string_view name) const {
  PropertyId id = PropertyToId(name);
  return HasColor(id) || HasFloat(id) || HasTexture(id);
}

}  // namespace sj
