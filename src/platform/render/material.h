// A material: a shader name and named colour, float and texture properties ("_BaseColor", also
// reachable as "_Color", "_EmissionColor", "_TopColor", "_MainTex"...). Renderers share materials
// or own copies; the skin setters and content write the colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace sj {

class Texture;

// A property's numeric id: a stable hash of its name, the same in every run. "_Color" gives the
// id of "_BaseColor", so either spelling reaches the main colour.
using PropertyId = std::uint32_t;
PropertyId PropertyToId(std::string_view name);

enum class BlendMode { Opaque, Alpha, Additive };

// The built-in shaders. Content may register more with the render module.
namespace shaders {
inline constexpr const char* kLit = "Lit";          // lambert + rim + hemisphere ambient + fog
inline constexpr const char* kUnlit = "Unlit";      // colour x texture x vertex colour + fog
inline constexpr const char* kParticles = "Particles";  // soft round billboards unless textured
inline constexpr const char* kSprite = "Sprite";    // texture x tint
inline constexpr const char* kSpriteGradient = "SpriteGradient";  // "_TopColor".."_BottomColor"
inline constexpr const char* kBlobShadow = "BlobShadow";
}  // namespace shaders

namespace properties {
inline constexpr const char* kBaseColor = "_BaseColor";
inline constexpr const char* kColor = "_Color";
inline constexpr const char* kEmissionColor = "_EmissionColor";
inline constexpr const char* kTopColor = "_TopColor";
inline constexpr const char* kBottomColor = "_BottomColor";
inline constexpr const char* kMainTex = "_MainTex";
inline constexpr const char* kRimStrength = "_RimStrength";
inline constexpr const char* kSmoothness = "_Smoothness";
}  // namespace properties

class Material {
 public:
  // A new material of the shader, white, no emission.
  explicit Material(std::string shader = shaders::kLit);
  static std::shared_ptr<Material> Create(std::string shader = shaders::kLit,
                                          const glm::vec4& baseColor = glm::vec4(1.f));
  // A copy with the same shader, properties and blend settings.
  std::shared_ptr<Material> Clone() const;

  std::string Name;
  const std::string& Shader() const { return shader; }
  void SetShader(std::string value) { shader = std::move(value); }

  BlendMode Blend = BlendMode::Opaque;
  // Draw order: below 2500 draws as opaque (front to back), from 2500 as transparent (back to
  // front). -1 picks 2000 for opaque blending and 3000 otherwise.
  int RenderQueue = -1;
  bool DoubleSided = false;
  int EffectiveRenderQueue() const;
  bool IsTransparent() const { return EffectiveRenderQueue() >= 2500; }

  // Colours. A colour that was never set reads as transparent black.
  void SetColor(std::string_view name, const glm::vec4& value) { SetColor(PropertyToId(name), value); }
  void SetColor(PropertyId id, const glm::vec4& value);
  glm::vec4 GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
  glm::vec4 GetColor(PropertyId id) const;
  bool HasColor(std::string_view name) const { return HasColor(PropertyToId(name)); }
  bool HasColor(PropertyId id) const;
  // The main colour ("_BaseColor").
  glm::vec4 Color() const;
  void SetColor(const glm::vec4& value);

  // Floats. Unset reads as 0.
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
  void SetFloat(PropertyId id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
  float GetFloat(PropertyId id) const;
  bool HasFloat(std::string_view name) const { return HasFloat(PropertyToId(name)); }
  bool HasFloat(PropertyId id) const;

  // Textures. Unset reads as null; the renderer draws a white texture in its place.
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
  void SetTexture(PropertyId id, std::shared_ptr<Texture> value);
  const std::shared_ptr<Texture>& GetTexture(std::string_view name) const {
    return GetTexture(PropertyToId(name));
  }
  const std::shared_ptr<Texture>& GetTexture(PropertyId id) const;
  bool HasTexture(std::string_view name) const { return HasTexture(PropertyToId(name)); }
  bool HasTexture(PropertyId id) const;

  // Any kind of property under the name.
  bool HasProperty(std::string_view name) const;

  // Engine side: every property, for the backend to bind to its uniforms.
  struct ColorProperty {
    PropertyId Id;
    glm::vec4 Value;
  };
  struct FloatProperty {
    PropertyId Id;
    float Value;
  };
  struct TextureProperty {
    PropertyId Id;
    std::shared_ptr<Texture> Value;
  };
  const std::vector<ColorProperty>& Colors() const { return colors; }
  const std::vector<FloatProperty>& Floats() const { return floats; }
  const std::vector<TextureProperty>& Textures() const { return textures; }

 private:
  std::string shader;
  std::vector<ColorProperty> colors;
  std::vector<FloatProperty> floats;
  std::vector<TextureProperty> textures;
};

}  // namespace sj
