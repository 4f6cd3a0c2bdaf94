/*
 * Holds the GLSL text of the built-in shaders and hands it out by name. The constructor pairs one
 * shared vertex stage with fragment texts made of a common head and a body; the sky alone brings
 * both of its stages. The built-in texts have no version line, so each stage has to pass through
 * Compose before it can be compiled.
 */
#include "platform/render/shader_library.h"

#include "platform/render/material.h"

namespace sj {

namespace {

// Vertex stage shared by every world shader: world position, normal, uv and colour out.
constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Inputs and the fog every world fragment shader shares.
constexpr const char* kFragmentCommon = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 FragColor;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // start, end, on
float FogFactor() {
  if (uFogParams.z < 0.5) return 0.0;
  float d = distance(vWorldPos, uCameraPosition);
  return clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
}
vec3 ApplyFog(vec3 color) { return mix(color, uFogColor.rgb, FogFactor()); }
)";

// Sums ambient, diffuse, rim, highlight and emission, then applies fog; alpha passes through. Back
// faces flip their normal, so a thin sheet is lit from either side. The wrapped diffuse reaches
// zero at a dot product of -0.3, and a surface edge-on to the light still gets 0.3 / 1.3, about
// 0.23. uLightDirection points away from the light and is not normalised here, so it must arrive
// with unit length. The highlight's exponent goes from 8 to 64 as _Smoothness goes from 0 to 1,
// and step() removes it on faces turned from the light.
constexpr const char* kLitFragment = R"(
uniform vec4 _BaseColor;
uniform vec4 _EmissionColor;
uniform float _Smoothness;
uniform sampler2D _MainTex;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uRimStrength;
void main() {
  vec4 base = _BaseColor * texture(_MainTex, vUV) * vColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - vWorldPos);
  // Wrapped lambert keeps the shadow side soft, the way a toy-like scene wants it.
  float wrap = clamp((dot(n, toLight) + 0.3) / 1.3, 0.0, 1.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * uRimStrength;
  vec3 h = normalize(toLight + toEye);
  float highlight = _Smoothness * pow(max(dot(n, h), 0.0), 8.0 + 56.0 * _Smoothness) * step(0.0, dot(n, toLight));
  vec3 color = base.rgb * (ambient + uLightColor * wrap) + rim * (uAmbientSky + uLightColor) * 0.5
             + highlight * uLightColor * 0.6 + _EmissionColor.rgb;
  FragColor = vec4(ApplyFog(color), base.a);
}
)";

// Nothing is discarded here, so a fragment of zero alpha still goes on to the depth test and
// blending.
constexpr const char* kUnlitFragment = R"(
uniform vec4 _BaseColor;
uniform sampler2D _MainTex;
void main() {
  vec4 color = _BaseColor * texture(_MainTex, vUV) * vColor;
  FragColor = vec4(ApplyFog(color.rgb), color.a);
}
)";

// Without a texture the quad becomes a soft disc: r is 0 at the centre of a 0..1 uv square and 1
// at the middle of an edge, alpha is full up to 0.55 and gone at 1, so the corners vanish. The
// discard limit of 0.004 is about one step of an 8-bit channel.
constexpr const char* kParticlesFragment = R"(
uniform vec4 _BaseColor;
uniform sampler2D _MainTex;
uniform float uHasMainTex;
void main() {
  vec4 color = _BaseColor * vColor;
  if (uHasMainTex > 0.5) {
    color *= texture(_MainTex, vUV);
  } else {
    float r = length(vUV * 2.0 - 1.0);
    color.a *= 1.0 - smoothstep(0.55, 1.0, r);
  }
  if (color.a < 0.004) discard;
  FragColor = vec4(ApplyFog(color.rgb), color.a);
}
)";

// The discard keeps the clear border of a sprite's quad from writing colour or depth.
constexpr const char* kSpriteFragment = R"(
uniform vec4 _BaseColor;
uniform sampler2D _MainTex;
void main() {
  vec4 color = texture(_MainTex, vUV) * vColor * _BaseColor;
  if (color.a < 0.004) discard;
  FragColor = vec4(ApplyFog(color.rgb), color.a);
}
)";

// The gradient follows v, bottom colour at 0 and top colour at 1; the clamp holds the end colours
// for uvs outside that range.
constexpr const char* kSpriteGradientFragment = R"(
uniform vec4 _BaseColor;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform sampler2D _MainTex;
void main() {
  vec4 color = mix(_BottomColor, _TopColor, clamp(vUV.y, 0.0, 1.0)) * texture(_MainTex, vUV) * vColor;
  if (color.a < 0.004) discard;
  FragColor = vec4(ApplyFog(color.rgb), color.a);
}
)";

// Squaring the falloff thins the rim: halfway out it is 0.5, which leaves a quarter of the vertex
// alpha. Fog lowers the alpha instead of tinting the colour, so a distant shadow fades away rather
// than turning into a fog-coloured disc.
constexpr const char* kBlobShadowFragment = R"(
void main() {
  // uv runs -1..1 across the disc.
  float r = length(vUV);
  float falloff = 1.0 - smoothstep(0.0, 1.0, r);
  float alpha = vColor.a * falloff * falloff * (1.0 - FogFactor());
  if (alpha < 0.004) discard;
  FragColor = vec4(vColor.rgb, alpha);
}
)";

// Samples no texture and takes no light, so the tint and the fog are all it depends on.
constexpr const char* kFallbackFragment = R"(
uniform vec4 _BaseColor;
void main() { FragColor = vec4(ApplyFog(_BaseColor.rgb), _BaseColor.a); }
)";

// A triangle that covers the screen, made from the vertex index alone.
constexpr const char* kSkyVertex = R"(
out vec2 vScreen;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vScreen = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky triangle's vertices carry vScreen (0, 0), (2, 0) and (0, 2), so y runs from 0 at the
// bottom of the view to 1 at its top. The cubic eases both ends of the blend: 0.25 becomes about
// 0.16. No common head is put before this text, so it declares its own output and takes no fog.
constexpr const char* kSkyFragment = R"(
in vec2 vScreen;
layout(location = 0) out vec4 FragColor;
uniform vec4 uTopColor;
uniform vec4 uBottomColor;
void main() {
  float t = clamp(vScreen.y, 0.0, 1.0);
  t = t * t * (3.0 - 2.0 * t);
  vec3 color = mix(uBottomColor.rgb, uTopColor.rgb, t);
  // A little ordered noise hides the banding of a slow 8-bit gradient.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  color += (noise - 0.5) / 255.0;
  FragColor = vec4(color, 1.0);
}
)";

}  // namespace

ShaderLibrary::ShaderLibrary() {
  // The common part goes first because the bodies use vUV, FragColor and ApplyFog, which GLSL
  // wants declared before use.
  const std::string common = kFragmentCommon;
  Register(shaders::kLit, {kWorldVertex, common + kLitFragment});
  Register(shaders::kUnlit, {kWorldVertex, common + kUnlitFragment});
  Register(shaders::kParticles, {kWorldVertex, common + kParticlesFragment});
  Register(shaders::kSprite, {kWorldVertex, common + kSpriteFragment});
  Register(shaders::kSpriteGradient, {kWorldVertex, common + kSpriteGradientFragment});
  Register(shaders::kBlobShadow, {kWorldVertex, common + kBlobShadowFragment});
  Register(shaders::kFallback, {kWorldVertex, common + kFallbackFragment});
  Register(shaders::kSky, {kSkyVertex, kSkyFragment});
}

void ShaderLibrary::Register(std::string name, ShaderSource source) {
  // Map nodes stay in place, so a pointer from Find survives later additions and sees the new text
  // if its name is registered again.
  shaders[std::move(name)] = std::move(source);
}

const ShaderSource* ShaderLibrary::Find(std::string_view name) const {
  // The map's transparent comparison takes the string_view as it is, without building a temporary
  // string.
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : &it->second;
}

std::string ShaderLibrary::Compose(std::string_view body, ShaderDialect dialect) {
  // Only comments and white space may precede the version line, so it must be prefixed, not
  // appended. GLSL ES gives fragment shaders no default float precision, hence the extra lines
  // there.
  std::string text = dialect == ShaderDialect::Glsl330Core
                         ? "#version 330 core\n"
                         : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  text += body;
  return text;
}

}  // namespace sj
