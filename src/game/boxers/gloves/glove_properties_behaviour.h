// GlovePropertiesBehaviour: a glove's damage and effects. At every throw it rolls the damage the
// glove carries (a random share of the boxer's base damage) and hands it all to the first boxer
// it strikes, as the glove's punch source; it plays the kind's trails, hit sparks, the short hit
// freeze and the camera shakes. Sits beside the launcher on the glove's root.
#pragma once

#include <memory>
#include <vector>

#include "game/boxers/punch_source.h"
#include "game/boxers/gloves/glove_properties.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/animation/tween.h"

namespace sj {

class GloveLauncherBehaviour;
class ParticleSystem;
class TrailRenderer;

class GlovePropertiesBehaviour : public Component, public IPunchSource {
 public:
  static constexpr int FREEZE_FRAMES = 6;
  static constexpr float FREEZE_TIME_SCALE = 0.01f;
  static constexpr float HIT_PARTICLES_SCALE = 0.2f;

  // The glove kind (set by the gloves controller).
  std::shared_ptr<const sj::GloveProperties> GloveProperties;
  bool NextShotIsPerfect = false;
  // Raised with the damage as GetDamage hands it over (never with 0): the score counts it.
  Event<float> OnDamageDealt;

  // Set by the player controller from the economy, or by the enemy brain from the level.
  float BaseDamage() const { return baseDamage; }
  void SetBaseDamage(float value) { baseDamage = value; }
  // The damage the glove still carries in this throw (0 once delivered).
  float Damage() const { return damage; }
  void ClearDamage() { damage = 0.f; }
  // Frames left of a hit freeze.
  int FreezeFramesLeft() const { return freezeFramesCounter; }

  void PlayPerfectLaunchParticles();

  // IPunchSource: the whole carried damage, once, and only while the glove flies out on a throw
  // (the maximum health is not used).
  float GetDamage(float maxHealth) override;
  glm::vec3 GetTravelDirection() const override;
  // Seconds since the last throw.
  float GetTravelTime() const override;
  Transform& GetTransform() const override { return Component::GetTransform(); }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnContact(const ContactEvent& contact) override;
  void OnDestroyed() override;

  // The particle systems and trails of one effect, gathered into lists kept between uses.
  struct EffectParts {
    std::vector<ParticleSystem*> Systems;
    std::vector<TrailRenderer*> Trails;
    void Gather(SceneObject& effect);
  };

 private:
  void HandleShot();
  void HandleStartReturning();
  void HandleReturned();
  Ref<SceneObject> MakeEffect(const ObjectTemplate* effect);

  GloveLauncherBehaviour* gloveLauncherBehaviour = nullptr;  // on this object
  float damage = 20.f;
  bool hasPlayedHitParticles = true;
  Ref<SceneObject> perfectTrailParticles;
  Ref<SceneObject> perfectLaunchParticles;
  Ref<SceneObject> trailParticles;
  Ref<SceneObject> idleTrailParticles;
  Ref<SceneObject> hitParticles;  // hidden between blows
  float hitParticlesLifetime = 1.f;
  Tween hideHitParticles;
  EffectParts effectParts;
  double timeLaunched = 0.0;
  float baseDamage = 1.f;
  int freezeFramesCounter = 0;

  Subscription shotSubscription;
  Subscription returnedSubscription;
  Subscription startReturningSubscription;
};

}  // namespace sj
