#include "game/boxers/gloves/glove_properties_behaviour.h"

#include <vector>

#include "game/boxers/anchor_to_object_behaviour.h"
#include "game/core/level_settings.h"
#include "game/feedback/effects_manager.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "platform/render/particle_system.h"
#include "platform/physics/physics_contacts.h"
#include "platform/core/scene.h"
#include "platform/render/trail_renderer.h"
#include "platform/animation/tween_factory.h"

namespace sj {
namespace {

// An effect is its particle systems and trails; playing starts them all, stopping lets what
// was emitted fade out. The lists are the glove's own, so a throw's effects allocate nothing.
void PlayEffect(SceneObject* effect, GlovePropertiesBehaviour::EffectParts& parts) {
  if (!effect) return;
  parts.Gather(*effect);
  for (ParticleSystem* system : parts.Systems) system->Play();
  for (TrailRenderer* trail : parts.Trails) {
    trail->Clear();
    trail->Emitting = true;
  }
}

void StopEffect(SceneObject* effect, GlovePropertiesBehaviour::EffectParts& parts) {
  if (!effect) return;
  parts.Gather(*effect);
  for (ParticleSystem* system : parts.Systems) system->Stop();
  for (TrailRenderer* trail : parts.Trails) trail->Emitting = false;
}

// Seconds until a one-shot effect's last particle is over (1 s for anything else).
float OneShotLifetime(SceneObject& effect, GlovePropertiesBehaviour::EffectParts& parts) {
  parts.Gather(effect);
  float longest = 0.f;
  for (const ParticleSystem* system : parts.Systems) {
    if (system->Looping) return 1.f;
    longest = std::max(longest, system->Duration + system->StartLifetime.Max);
  }
  return longest > 0.f ? longest : 1.f;
}

void Shake(Scene& scene, ImpulseType type) {
  if (EffectsManager* effects = EffectsManager::Instance(scene)) effects->CameraShake(type);
}

}  // namespace

void GlovePropertiesBehaviour::EffectParts::Gather(SceneObject& effect) {
  Systems.clear();
  Trails.clear();
  effect.GetComponentsInChildren<ParticleSystem>(Systems, true);
  effect.GetComponentsInChildren<TrailRenderer>(Trails, true);
}

void GlovePropertiesBehaviour::OnCreated() {
  gloveLauncherBehaviour = GetComponent<GloveLauncherBehaviour>();
}

Ref<SceneObject> GlovePropertiesBehaviour::MakeEffect(const ObjectTemplate* effect) {
  if (!effect) return nullptr;
  // Under the boxer's level, following the glove without being its child (a child would vanish
  // with the glove's hand slot and move with its spin).
  Transform* level = gloveLauncherBehaviour ? gloveLauncherBehaviour->LevelParent() : nullptr;
  SceneObject& instance = GetScene().Instantiate(*effect, level);
  auto& anchor = instance.AddComponent<AnchorToObjectBehaviour>();
  anchor.SetTarget(&Component::GetTransform());
  StopEffect(&instance, effectParts);
  return Ref<SceneObject>(&instance);
}

void GlovePropertiesBehaviour::OnFirstFrame() {
  const sj::GloveProperties* kind = GloveProperties.get();
  if (!kind) return;
  perfectLaunchParticles = MakeEffect(kind->PerfectLaunchParticles);
  perfectTrailParticles = MakeEffect(kind->PerfectTrailParticles);
  trailParticles = MakeEffect(kind->TrailParticles);
  idleTrailParticles = MakeEffect(kind->IdleTrailParticles);
  if (SceneObject* idle = idleTrailParticles.Get()) {
    idle->GetComponent<AnchorToObjectBehaviour>()->UpdatePosition();
    PlayEffect(idle, effectParts);
  }
}

void GlovePropertiesBehaviour::OnEnabled() {
  GloveLauncherBehaviour* launcher = gloveLauncherBehaviour;
  if (!launcher) return;
  shotSubscription = launcher->OnGloveShot.SubscribeScoped([this] { HandleShot(); });
  returnedSubscription = launcher->OnGloveReturned.SubscribeScoped([this] { HandleReturned(); });
  startReturningSubscription =
      launcher->OnGloveStartReturning.SubscribeScoped([this] { HandleStartReturning(); });
}

void GlovePropertiesBehaviour::OnDisabled() {
  shotSubscription.Reset();
  returnedSubscription.Reset();
  startReturningSubscription.Reset();
}

void GlovePropertiesBehaviour::HandleShot() {
  const sj::GloveProperties fallback;
  const sj::GloveProperties& kind = GloveProperties ? *GloveProperties : fallback;
  const float share = GetRandom().Range(kind.MinDamagePercantage, kind.MaxDamagePercantage);
  // Gloves deal whole numbers.
  damage = static_cast<float>(static_cast<long long>(share * baseDamage));
  hasPlayedHitParticles = false;
  timeLaunched = GetTime().Now();
  StopEffect(idleTrailParticles.Get(), effectParts);
  if (!trailParticles) return;
  PlayEffect(NextShotIsPerfect ? perfectTrailParticles.Get() : trailParticles.Get(), effectParts);
}

void GlovePropertiesBehaviour::HandleStartReturning() {
  StopEffect(trailParticles.Get(), effectParts);
  StopEffect(perfectTrailParticles.Get(), effectParts);
}

void GlovePropertiesBehaviour::HandleReturned() {
  PlayEffect(idleTrailParticles.Get(), effectParts);
}

void GlovePropertiesBehaviour::PlayPerfectLaunchParticles() {
  if (SceneObject* effect = perfectLaunchParticles.Get()) {
    effect->GetComponent<AnchorToObjectBehaviour>()->UpdatePosition();
    PlayEffect(effect, effectParts);
  }
}

float GlovePropertiesBehaviour::GetDamage(float /*maxHealth*/) {
  // Only a thrown glove strikes: a worn one pushed into a boxer hands over nothing and keeps what
  // it carries (an undelivered throw is a miss). The blow that turns a glove back is asked for
  // after the glove has heard the same contact, so a returning glove still counts here; its
  // colliders are off for the rest of the way home.
  const GloveLauncherBehaviour* launcher = gloveLauncherBehaviour;
  if (!launcher || !launcher->IsMoving()) return 0.f;
  const float result = damage;
  damage = 0.f;
  if (result > 0.f) OnDamageDealt.Raise(result);
  return result;
}

glm::vec3 GlovePropertiesBehaviour::GetTravelDirection() const {
  return gloveLauncherBehaviour ? gloveLauncherBehaviour->GetTravelDirection()
                                : Component::GetTransform().Forward();
}

float GlovePropertiesBehaviour::GetTravelTime() const {
  return static_cast<float>(GetTime().Now() - timeLaunched);
}

void GlovePropertiesBehaviour::OnContact(const ContactEvent& contact) {
  if (contact.Phase != ContactPhase::Enter) return;
  const sj::GloveProperties* kind = GloveProperties.get();
  if (!kind || !kind->HitParticles || hasPlayedHitParticles) return;
  if (!gloveLauncherBehaviour || !gloveLauncherBehaviour->IsMoving()) return;
  Scene& scene = GetScene();
  const LevelSettings* settings = FindLevelSettings(scene);
  if (settings && settings->UseCameraFreeze) freezeFramesCounter = FREEZE_FRAMES;
  if (settings && settings->UseCameraShake) Shake(scene, ImpulseType::Medium);

  const glm::vec3 at =
      contact.PointCount > 0 ? contact.Points[0].Point : Component::GetTransform().Position();
  // One set of sparks per glove, made at its first blow and hidden between blows.
  SceneObject* sparks = hitParticles.Get();
  if (sparks) {
    sparks->SetActive(true);
    sparks->GetTransform().SetPosition(at);
  } else {
    sparks = &scene.Instantiate(*kind->HitParticles, at, glm::quat(1.f, 0.f, 0.f, 0.f));
    hitParticles = Ref<SceneObject>(sparks);
    hitParticlesLifetime = OneShotLifetime(*sparks, effectParts);
  }
  sparks->GetTransform().SetLocalScale(glm::vec3(HIT_PARTICLES_SCALE));
  PlayEffect(sparks, effectParts);
  hideHitParticles.Kill();
  hideHitParticles = DelayedCall(scene, hitParticlesLifetime, [this] {
    if (SceneObject* o = hitParticles.Get()) o->SetActive(false);
  });
  hasPlayedHitParticles = true;
}

void GlovePropertiesBehaviour::OnFrame() {
  if (freezeFramesCounter >= 2) {
    GetTime().SetTimeScale(FREEZE_TIME_SCALE);
    --freezeFramesCounter;
    return;
  }
  if (freezeFramesCounter != 1) return;
  GetTime().SetTimeScale(1.f);
  freezeFramesCounter = 0;
  Shake(GetScene(), ImpulseType::Light);
}

void GlovePropertiesBehaviour::OnDestroyed() {
  // The effects live outside the glove; they go with it.
  Scene& scene = GetScene();
  hideHitParticles.Kill();
  for (Ref<SceneObject>* effect : {&perfectTrailParticles, &perfectLaunchParticles,
                                   &trailParticles, &idleTrailParticles, &hitParticles})
    if (SceneObject* o = effect->Get()) scene.Destroy(*o);
}

}  // namespace sj
