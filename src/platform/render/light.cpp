/*
 * Enabled lights append themselves to the scene's render registry and remove themselves when
 * disabled. Main scans that list from the front, so a light that is switched off and on again goes
 * behind the others.
 */
#include "platform/render/light.h"

#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

Light* Light::Main(Scene& scene) {
  for (Light* light : GetRenderRegistry(scene).Lights)
    if (light->IsActiveAndEnabled()) return light;
  return nullptr;
}

void Light::OnEnabled() { GetRenderRegistry(GetScene()).Lights.push_back(this); }
void Light::OnDisabled() { std::erase(GetRenderRegistry(GetScene()).Lights, this); }

RenderSettings& GetRenderSettings(Scene& scene) { return scene.PerScene<RenderSettings>(); }

}  // namespace sj
