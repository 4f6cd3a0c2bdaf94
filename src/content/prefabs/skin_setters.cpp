#include "content/prefabs/skin_setters.h"

#include <string>
#include <vector>

#include "game/boxers/health_bar_behaviour.h"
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
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

SkinTag ColourTag(const char* name) { return SkinTag(name, SkinTagType::Color); }
SkinTag GradientTag(const char* name) { return SkinTag(name, SkinTagType::Gradient); }

// Which fraction of the sky gradient (0 top, 1 horizon) the fog matches: near the horizon, so
// far floors melt into the sky behind them.
constexpr float kFogHeight = 0.15f;

SkinSetter& Setter(SceneObject& object) {
  if (SkinSetter* existing = object.GetComponent<SkinSetter>()) return *existing;
  return object.AddComponent<SkinSetter>();
}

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

// A family's look by the shared material each part wears: the material's name, its tags.
struct MaterialLook {
  std::string_view Material;
  const char* Base;
  const char* Emission = nullptr;
};

template <std::size_t N>
void PaintByMaterial(SceneObject& root, const MaterialLook (&looks)[N]) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* renderer : renderers) {
    const Material* material = renderer->SharedMaterial();
    if (!material) continue;
    for (const MaterialLook& look : looks)
      if (material->Name == look.Material) Paint(renderer->Object(), look.Base, look.Emission);
  }
}

constexpr MaterialLook kLevelObjectLooks[] = {
    {"Glass", "Glass", "GlassEmission"},
    {"Bouncy Base", "Environment", "EnvironmentEmission"},
    {"Bouncy Face", "Bouncy"},
    {"Bouncy Rim", "BouncyRim"},
    {"Bridge Plank", "FloorEdge", "FloorEmission"},
    {"Bridge Plank Dark", "BridgePlank", "FloorEmission"},
    {"Bridge Beam", "BridgeBeam"},
    {"Pinata Rope", "Rope"},
    {"Crate", "Pushable"},
    {"Crate Edge", "PushableEdge"},
    {"Barrel", "Pushable"},
    {"Barrel Hoop", "PushableEdge"},
};

constexpr MaterialLook kCrowdLooks[] = {
    {"Crowd Skin", "Arm"},
    {"Crowd Shorts", "Crowd"},
    {"Crowd Gloves", "EnemyGlove"},
};

constexpr MaterialLook kCoinLooks[] = {
    {"Coin Face", "Coin"},
    {"Coin Gold", "Coin"},
    {"Coin Rim", "CoinRim"},
};

// The pinata's paper: the ball and its spikes in the main colour, the trimmings in the accent.
void PaintPinata(SceneObject& pinata) {
  std::vector<MeshRenderer*> renderers;
  pinata.GetComponentsInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* renderer : renderers) {
    const Material* material = renderer->SharedMaterial();
    if (!material || material->Name != "Pinata Paper") continue;
    const std::string& part = renderer->Object().Name();
    Paint(renderer->Object(), part == "Ball" || part == "Spike" ? "Pinata" : "PinataAccent");
  }
}

// A bouncy block is listed by its moving face; the base beside it belongs to the same block.
SceneObject& BlockRoot(SceneObject& face) {
  Transform* parent = face.GetTransform().Parent();
  return parent ? parent->Object() : face;
}

void PaintObjects(const std::vector<SceneObject*>& objects, bool byRoot = false) {
  for (SceneObject* object : objects)
    if (object) PaintByMaterial(byRoot ? BlockRoot(*object) : *object, kLevelObjectLooks);
}

void Colour(UiGraphic& graphic, const char* tag) {
  Setter(graphic.Object()).ModuleGraphic.SetColorType(ColourTag(tag));
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A glove's mitt follows its owner's side; the glove layer says which side holds it, and the
// gloves controller may set it after the glove's first frame, so it is watched.
class GloveSkinSide : public Component {
 public:
  SkinSetter* Setter = nullptr;
  const SceneObject* Glove = nullptr;  // the glove's root, an ancestor
  void OnFrame() override {
    if (!Setter || !Glove || Glove->Layer() == seenLayer) return;
    seenLayer = Glove->Layer();
    const bool enemy = seenLayer == GetScene().Layers().NameToLayer("Enemy Gloves");
    Setter->ModuleRenderer.BaseColorType = ColourTag(enemy ? "EnemyGlove" : "Glove");
    Setter->ModuleRenderer.SetSkin();
  }

 private:
  int seenLayer = -1;
};

}  // namespace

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
  auto& look = scene.CreateObject("Skin Look").AddComponent<SkinColorSetterFogBehaviour>();
  look.FogCT = GradientTag("GradientBackground");
  look.FogColorGradientRelativeHeight = kFogHeight;
  look.AmbientSkyCT = ColourTag("AmbientSky");
  look.AmbientGroundCT = ColourTag("AmbientGround");
}

void AddFloorSkinSetters(const std::vector<SceneObject*>& floors) {
  PaintAll(floors, "Floor", "FloorEmission");
}

void AddWallSkinSetters(const std::vector<SceneObject*>& walls) {
  PaintAll(walls, "Environment", "EnvironmentEmission");
}

void AddRopeSkinSetters(SceneObject& ropes) {
  for (Transform* child : ropes.GetTransform().Children())
    Paint(child->Object(), child->Object().Name() == "Post" ? "Environment" : "Rope",
          "EnvironmentEmission");
}

void AddLevelObjectSkinSetters(const std::vector<SceneObject*>& objects, bool byRoot) {
  PaintObjects(objects, byRoot);
}

void AddPinataSkinSetters(SceneObject& pinata) {
  PaintByMaterial(pinata, kLevelObjectLooks);
  PaintPinata(pinata);
}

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
    if (material->Name == "Ice Glove Mitt") {
      Paint(renderer->Object(), "IceGlove");
    } else if (material->Name == "Glove Mitt") {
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

void AddGloveEffectSkinSetters(SceneObject& effectRoot, GloveEffectLook look) {
  const char* trailTag = look == GloveEffectLook::Ice       ? "IceTrail"
                         : look == GloveEffectLook::Perfect ? "PerfectTrail"
                                                            : "Trail";
  const char* startTag = look == GloveEffectLook::Ice       ? "IceGlove"
                         : look == GloveEffectLook::Perfect ? "Perfect"
                                                            : "Spark";
  std::vector<TrailRenderer*> trails;
  effectRoot.GetComponentsInChildren<TrailRenderer>(trails, true);
  for (TrailRenderer* trail : trails) {
    SkinSetter& setter = Setter(trail->Object());
    setter.ModuleTrailRenderer.GradientType = GradientTag(trailTag);
    setter.SetChangeType(SkinChangeType::Lerp);
  }
  std::vector<ParticleSystem*> systems;
  effectRoot.GetComponentsInChildren<ParticleSystem>(systems, true);
  for (ParticleSystem* system : systems) {
    SkinSetter& setter = Setter(system->Object());
    setter.ModuleParticleSystem.StartColorType = ColourTag(startTag);
    // Only the hit sparks burn down through a gradient; the sparkles keep their own fade.
    if (look == GloveEffectLook::Regular)
      setter.ModuleParticleSystem.GradientColorOverLifetimeType = GradientTag("Sparks");
    setter.SetChangeType(SkinChangeType::Lerp);
  }
}

void AddCrowdSkinSetters(SceneObject& figureRoot) { PaintByMaterial(figureRoot, kCrowdLooks); }

void AddCoinSkinSetters(SceneObject& coinRoot) {
  PaintByMaterial(coinRoot, kCoinLooks);
  std::vector<ParticleSystem*> systems;
  coinRoot.GetComponentsInChildren<ParticleSystem>(systems, true);
  for (ParticleSystem* system : systems)
    Setter(system->Object()).ModuleParticleSystem.StartColorType = ColourTag("Coin");
}

void AddHealthBarSkinSetters(HealthBarBehaviour& bar) {
  UiImage* fill = bar.HealthBarFillImage.Get();
  if (fill) {
    if (Transform* back = fill->GetTransform().Parent())
      if (UiImage* image = back->Object().GetComponent<UiImage>()) Colour(*image, "HealthBarBack");
    bar.FillSkinSetter = &Setter(fill->Object());
    bar.FullHealthColorType = ColourTag("HealthFull");
    bar.MidHealthColorType = ColourTag("HealthMid");
    bar.LowHealthColorType = ColourTag("HealthLow");
    bar.FillSkinSetter->ModuleGraphic.SetColorType(bar.FullHealthColorType);
  }
  if (UiText* text = bar.HealthText.Get()) AddTextOutlineSkinSetters(*text);
}

void AddButtonSkinSetters(UiButton& button) {
  if (UiImage* image = button.Object().GetComponent<UiImage>()) {
    Colour(*image, "Button");
    image->ShadowColor = {0.f, 0.f, 0.f, 0.3f};
  }
  std::vector<UiText*> texts;
  button.Object().GetComponentsInChildren<UiText>(texts, true);
  for (UiText* text : texts) Colour(*text, "ButtonText");
}

void AddPanelSkinSetters(UiImage& panel) { Colour(panel, "Panel"); }

void AddTextOutlineSkinSetters(UiText& text) {
  Setter(text.Object()).ModuleText.OutlineColorType = ColourTag("TextOutline");
}

void AddSliderSkinSetters(UiImage& background, UiImage& fill) {
  Colour(background, "SliderBackground");
  Colour(fill, "SliderFill");
}

}  // namespace sj
