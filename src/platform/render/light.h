// The scene's light and its render settings. Light is the directional sun (colour, intensity,
// shining along its object's forward axis); RenderSettings holds the per-scene ambient colours
// and the linear distance fog. The skin setters recolour both; the render module reads them.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace sj {

class Scene;

enum class LightType { Directional };

class Light : public Component {
 public:
  LightType Type = LightType::Directional;
  glm::vec4 Color{1.f, 0.96f, 0.9f, 1.f};
  float Intensity = 1.f;

  // The direction the light travels (its object's forward axis).
  glm::vec3 Direction() const;
  // The earliest enabled light on an active object; null when there is none.
  static Light* Main(Scene& scene);

  void OnEnabled() override;
  void OnDisabled() override;
};

struct RenderSettings {
  // Ambient light from the sky (on surfaces facing up) and from the ground (facing down).
  glm::vec4 AmbientColor{0.55f, 0.58f, 0.68f, 1.f};
  glm::vec4 AmbientGroundColor{0.36f, 0.32f, 0.34f, 1.f};
  // Linear fog by distance from the camera: none before FogStart, full FogColor from FogEnd.
  bool FogEnabled = false;
  glm::vec4 FogColor{0.8f, 0.85f, 0.95f, 1.f};
  float FogStart = 20.f;
  float FogEnd = 80.f;
  // Strength of the bright edge on lit surfaces facing away from the camera (0 = none).
  float RimStrength = 0.25f;
};

RenderSettings& GetRenderSettings(Scene& scene);

}  // namespace sj
