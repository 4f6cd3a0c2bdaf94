// The sandbox: a raised arena with drop-offs, the player's boxer followed by its camera and two
// enemy boxers (and a big one) standing still, for trying the boxer model by hand. Arrow keys or
// WASD walk the player; K knocks the nearest enemy back with a debug punch that goes through the
// real contact path (push, damage number, health bar trail, camera shake). Without keys a demo
// punch lands every few seconds, so headless runs and screenshots show hits too; each hit prints
// one line. `springjab --scene sandbox` runs it.
#pragma once

#include <iosfwd>
#include <vector>

#include <glm/vec3.hpp>

#include "content/boxer_templates.h"
#include "game/boxers/punch_source.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/key_events.h"
#include "platform/ref.h"

namespace sj {

class BoxerHealthBehaviour;
class Camera;
class LevelPartBehaviour;
class Scene;

// A fist without an arm: flies straight at a boxer, hands over its damage once and goes. What
// the sandbox's debug key throws until the player's gloves can.
class DebugPunchBehaviour : public Component, public IPunchSource {
 public:
  float Damage = 25.f;
  float Lifetime = 1.f;  // seconds before an unspent punch goes

  float GetDamage(float maxHealth) override;
  glm::vec3 GetTravelDirection() const override { return travelDirection; }
  float GetTravelTime() const override;
  Transform& GetTransform() const override { return Component::GetTransform(); }

  // Sends it off along direction at speed (its body must exist).
  void Launch(const glm::vec3& direction, float speed);
  bool HasHit() const { return hasHit; }

  void OnFrame() override;

 private:
  glm::vec3 travelDirection{0.f, 0.f, 1.f};
  double launchTime = 0.0;
  bool hasHit = false;
};

// Temporary: the sandbox's own controls until the player controller exists. Walks the player
// relative to the follow camera, aims it at the nearest enemy, throws debug punches on K and,
// until a key is pressed, on the demo schedule; revives fallen enemies after a pause.
class SandboxControls : public Component {
 public:
  static constexpr float PUNCH_SPEED = 14.f;
  static constexpr float PUNCH_START_DISTANCE = 0.8f;  // in front of the struck chest
  static constexpr float CHEST_ABOVE_PELVIS = 0.3f;
  static constexpr float REVIVE_DELAY = 2.5f;

  BoxerParts Player;
  std::vector<BoxerParts> Enemies;
  // Demo punches: the first at this frame, then every DemoPeriodFrames, until a key is pressed.
  // A negative first frame turns the demo off.
  long long DemoFirstFrame = 104;
  long long DemoPeriodFrames = 150;

  // Knocks the enemy nearest to the player back with a debug punch; false without a standing
  // enemy.
  bool KnockBackNearestEnemy();
  // The enemy nearest to the player among the living, or null.
  const BoxerParts* NearestEnemy() const;
  int HitsLanded() const { return hitsLanded; }
  // Where the hit lines go; stdout unless a test hands in its own stream (which must outlive this).
  void SetOutput(std::ostream& stream) { output = &stream; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  struct Punch {
    Ref<DebugPunchBehaviour> Source;
    const BoxerParts* Target = nullptr;
    bool Reported = false;
  };
  void HandleKey(const KeyEvent& key);
  void Walk();
  void Aim();
  void ReportHits();
  void ReviveFallen();

  std::vector<Punch> punches;
  std::vector<double> deathTimes;  // per enemy; negative while alive
  EventToken keyToken = 0;
  bool up = false, down = false, left = false, right = false;
  bool walking = false;
  bool demo = true;
  int hitsLanded = 0;
  std::ostream* output = nullptr;
};

struct SandboxScene {
  Ref<Camera> MainCamera;
  Ref<LevelPartBehaviour> Part;
  Ref<SandboxControls> Controls;
  BoxerParts Player;
  std::vector<BoxerParts> Enemies;  // the two standing enemies, then the big one
};

SandboxScene BuildSandboxScene(Scene& scene);

}  // namespace sj
