// The shaders materials can name: GLSL sources (without a version line) kept by name. One source
// serves desktop GL 3.3 core and GLSL ES 3.00; the version line and precision are prefixed when
// compiling. The render module owns one; content may register its own shaders into it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sj {

enum class ShaderDialect { Glsl330Core, GlslEs300 };

struct ShaderSource {
  std::string Vertex;
  std::string Fragment;
};

class ShaderLibrary {
 public:
  // With the built-in shaders (see material.h) and the internal "Sky" and "Fallback".
  ShaderLibrary();

  // Adds or replaces a shader. Vertex inputs: location 0 position, 1 normal, 2 uv, 3 colour;
  // uniforms named "_Something" are bound from the material's property of that name.
  void Register(std::string name, ShaderSource source);
  const ShaderSource* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const std::map<std::string, ShaderSource, std::less<>>& All() const { return shaders; }

  // The full text handed to the compiler.
  static std::string Compose(std::string_view body, ShaderDialect dialect);

 private:
  std::map<std::string, ShaderSource, std::less<>> shaders;
};

namespace shaders {
inline constexpr const char* kSky = "Sky";            // the background gradient
inline constexpr const char* kFallback = "Fallback";  // plain colour, for shaders that fail
}  // namespace shaders

}  // namespace sj
