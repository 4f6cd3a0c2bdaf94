#include "content/skin_setters.h"

#include <string>
#include <vector>

#include "content/level_geometry.h"
#include "game/skins/skin_color_setter_fog_behaviour.h"
#include "game/skins/skin_setter.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"

namespace sj {

namespace {

SkinTag ColourTag(const char* name) { return SkinTag(name, SkinTagType::Color); }
SkinTag GradientTag(const char* name) { return SkinTag(name, SkinTagType::Gradient); }

// Which fraction of the sky gradient (0 top, 1 horizon) the fog matches: near the horizon, so
// far floors melt into the sky behind them.
constexpr float kFogHeight = 0.15f;

// Reuses the setter an object already has, so several functions can fill different modules of the
// same one. A later call overwrites just the tags it names, and pointers taken to the setter
// earlier still point at the one in use.
SkinSetter& Setter(SceneObject& object) {
  if (SkinSetter* existing = object.GetComponent<SkinSetter>()) return *existing;
  return object.AddComponent<SkinSetter>();
}

// An object without a renderer is passed over before Setter runs, so it gains no empty setter. A
// null emission leaves the emission tag as it was; it does not clear it.
void Paint(SceneObject& object, const char* base, const char* emission = nullptr) {
  if (!object.GetComponent<Renderer>()) return;
  SkinSetter& setter = Setter(object);
  setter.ModuleRenderer.BaseColorType = ColourTag(base);
  if (emission) setter.ModuleRenderer.EmissionColorType = ColourTag(emission);
}

void PaintAll(const std::vector<SceneObject*>& objects, const char* base, const char* emission = nullptr) {
  for (SceneObject* object : objects)
    if (object) Paint(*object, base, emission);
}

// The length test has to come first: sizes are unsigned, so a 4-letter text against a 7-letter
// ending would wrap 4 - 7 to a huge position and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A glove's mitt follows its owner's side; the glove layer says which side holds it, and the
// gloves controller may set it after the glove's first frame, so it is watched.
class GloveSkinSide : public Component {
 public:
  // Neither pointer is owned. AddGloveSkinSetters fills both; until then OnFrame does nothing.
  SkinSetter* Setter = nullptr;
  const SceneObject* Glove = nullptr;  // the glove's root, an ancestor
  void OnFrame() override {
    // After the first colouring this costs one comparison a frame, and the tag is chosen again
    // only when the glove's layer differs from the one last seen.
    if (!Setter || !Glove || Glove->Layer() == seenLayer) return;
    seenLayer = Glove->Layer();
    const bool enemy = seenLayer == GetScene().Layers().NameToLayer("Enemy Gloves");
    Setter->ModuleRenderer.BaseColorType = ColourTag(enemy ? "EnemyGlove" : "Glove");
    // The tag changes while the game runs, so the module is told to take its colour again now.
    Setter->ModuleRenderer.SetSkin();
  }

 private:
  // Holds -1 until the mitt has been coloured once, so the first frame counts as a change of
  // layer.
  int seenLayer = -1;
};

}  // namespace

// The main camera and the sun must already be in the scene: whichever is missing is skipped and
// not looked for again.
void AddEnvironmentSkinSetters(Scene& scene) {
  if (Camera* camera = Camera::Main(scene)) {
    SkinSetter& setter = Setter(camera->Object());
    setter.ModuleCamera.BackgroundGradientType = GradientTag("GradientBackground");
    setter.SetChangeType(SkinChangeType::Lerp);
  }
  if (Light* sun = Light::Main(scene)) {
    SkinSetter& setter = Setter(sun->Object());
    setter.ModuleLight.ColorType = ColourTag("Sun");
    setter.SetChangeType(SkinChangeType::Lerp);
  }
  // Created anew on each call, unlike the setters above, which are reused. A second call for the
  // same scene would leave two objects driving the fog and ambient colours.
  auto& look = scene.CreateObject("Skin Look").AddComponent<SkinColorSetterFogBehaviour>();
  // The same gradient tag as the camera's background, so sky and fog change together with the
  // skin.
  look.FogCT = GradientTag("GradientBackground");
  look.FogColorGradientRelativeHeight = kFogHeight;
  look.AmbientSkyCT = ColourTag("AmbientSky");
  look.AmbientGroundCT = ColourTag("AmbientGround");
}

void AddLevelSkinSetters(const LevelGeometry& geometry) {
  for (const LevelPartObjects& part : geometry.Parts) {
    PaintAll(part.Floors, "Floor", "FloorEmission");
    PaintAll(part.Bridges, "FloorEdge", "FloorEmission");
    PaintAll(part.Walls, "Environment", "EnvironmentEmission");
    PaintAll(part.GlassPanes, "Glass", "GlassEmission");
    PaintAll(part.BouncyBlocks, "Bouncy");
    PaintAll(part.Pushables, "Pushable");
    if (part.Pinata) Paint(*part.Pinata, "Pinata");
    for (SceneObject* ropes : part.Ropes) {
      if (!ropes) continue;
      for (Transform* child : ropes->GetTransform().Children())
        Paint(child->Object(), child->Object().Name() == "Post" ? "Environment" : "Rope",
              "EnvironmentEmission");
    }
  }
}

// Matches endings so that the words before them may differ from boxer to boxer. The leading space
// is part of the ending: a material named just "Shorts" has 6 letters against 7 and stays
// unpainted. The side picks the tag for all but bare skin, which is "Arm" for both.
void AddBoxerSkinSetters(SceneObject& boxerRoot, bool player) {
  std::vector<MeshRenderer*> renderers;
  boxerRoot.GetComponentsInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* renderer : renderers) {
    const Material* material = renderer->SharedMaterial();
    if (!material) continue;
    const std::string& name = material->Name;
    if (EndsWith(name, " Shorts"))
      Paint(renderer->Object(), player ? "Player" : "Enemy", player ? "PlayerEmission" : "EnemyEmission");
    else if (EndsWith(name, " Trim") || EndsWith(name, " Shoes"))
      Paint(renderer->Object(), player ? "PlayerAccent" : "EnemyAccent");
    else if (EndsWith(name, " Gloves"))
      Paint(renderer->Object(), player ? "Glove" : "EnemyGlove");
    else if (EndsWith(name, " Skin"))
      Paint(renderer->Object(), "Arm");
  }
}

void AddGloveSkinSetters(SceneObject& gloveRoot) {
  std::vector<MeshRenderer*> renderers;
  gloveRoot.GetComponentsInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* renderer : renderers) {
    const Material* material = renderer->SharedMaterial();
    if (!material) continue;
    if (material->Name == "Glove Mitt") {  // the ice gloves keep their frost
      SkinSetter& setter = Setter(renderer->Object());
      auto& side = renderer->Object().AddComponent<GloveSkinSide>();
      side.Setter = &setter;
      side.Glove = &gloveRoot;
    } else if (material->Name == "Arm Skin") {
      // One slot for every submesh, so the one own copy colours the whole arm.
      renderer->SetSharedMaterials({renderer->SharedMaterialHandle(0)});
      Paint(renderer->Object(), "Arm");
    }
  }
}

void AddGloveEffectSkinSetters(SceneObject& effectRoot) {
  std::vector<TrailRenderer*> trails;
  effectRoot.GetComponentsInChildren<TrailRenderer>(trails, true);
  for (TrailRenderer* trail : trails) {
    SkinSetter& setter = Setter(trail->Object());
    setter.ModuleTrailRenderer.GradientType = GradientTag("Trail");
    setter.SetChangeType(SkinChangeType::Lerp);
  }
  std::vector<ParticleSystem*> systems;
  effectRoot.GetComponentsInChildren<ParticleSystem>(systems, true);
  for (ParticleSystem* system : systems) {
    SkinSetter& setter = Setter(system->Object());
    setter.ModuleParticleSystem.GradientColorOverLifetimeType = GradientTag("Sparks");
    setter.SetChangeType(SkinChangeType::Lerp);
  }
}

}  // namespace sj
