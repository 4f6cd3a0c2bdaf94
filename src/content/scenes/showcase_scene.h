// The showcase: a boxing arena that shows the renderer in the game's low-poly look (fogged floor,
// gradient sky, lit primitives with blob shadows, a hook with trail and rubber arm, hit sparks).
// `springjab --scene showcase` runs it; the screenshot test checks its pixels.
#pragma once

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace sj {

class Scene;
class Camera;
class ParticleSystem;

// The showcase's main actors, for the UI panel and tests.
struct ShowcaseScene {
  Ref<Camera> MainCamera;
  Ref<SceneObject> Player;
  Ref<SceneObject> Enemy;
  Ref<SceneObject> EnemyTorso;  // a lit primitive at a known place on screen
  Ref<SceneObject> PunchGlove;  // the moving glove with the trail
  Ref<ParticleSystem> Sparks;   // the repeating burst at each hit
  float PunchPeriod = 2.f;      // seconds between hits
  float HitTime = 1.f;          // seconds into each period when the glove lands
};

ShowcaseScene BuildShowcaseScene(Scene& scene);

// The UI panel over the showcase (a title, a filling bar, a button), drawn by the UI canvas. It
// lives in showcase_ui.cpp so the panel can grow without touching the 3D scene.
void BuildShowcaseUi(Scene& scene, const ShowcaseScene& showcase);

}  // namespace sj
