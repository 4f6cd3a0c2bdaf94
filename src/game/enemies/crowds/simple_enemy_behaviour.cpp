/*
 * Runs one figure from chase to fall. OnFrame lets Chase steer the controller only while the
 * figure is alive, in view, in play and initialized, and Chase calls Shove at close range. Pushes,
 * gloves and scenery all go through KnockOver, while falls go straight to Die; the isDead flag
 * makes whichever comes first the only one that counts. A glove also starts ChainPush on the
 * struck figure, which knocks the others through KnockOver, so they start no chains of their own.
 */
#include "game/enemies/crowds/simple_enemy_behaviour.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/punch_source.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/level_manager.h"
#include "game/core/level_part.h"
#include "game/enemies/crowds/crowd_fall_behaviour.h"
#include "game/audio/haptic_manager.h"
#include "game/player/player_behaviour.h"
#include "game/skins/skin_setter.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

// The player's movement controller: where its body walks.
sj::MovementController* PlayerController(const PlayerBehaviour& player) {
  // Any link may be empty, and the callers then leave the player alone.
  const BoxerBehaviour* boxer = player.BoxerBehaviour.Get();
  const RagdollBehaviour* ragdoll = boxer ? boxer->RagdollBehaviour.Get() : nullptr;
  return ragdoll ? ragdoll->MovementController.Get() : nullptr;
}

}  // namespace

// --- Life ----------------------------------------------------------------------------------------

void SimpleEnemyBehaviour::OnFirstFrame() {
  thisTransform = &GetTransform();
  mainCamera = Ref<Camera>(Camera::Main(GetScene()));
  levelManager = Ref<LevelManager>(LevelManager::Instance(GetScene()));
  const LayerTable& layers = GetScene().Layers();
  glovesLayer = layers.NameToLayer("Gloves");
  environmentLayer = layers.NameToLayer("Environment");
  deadLayer = layers.NameToLayer("Dead");
  // Initialize may have found the part already; this covers a figure that was not switched on
  // through it.
  if (!part) part = Ref<::sj::LevelPart>(GetComponentInParent<::sj::LevelPart>(true));
  if (sj::MovementController* controller = MovementController.Get())
    fallSubscription = controller->OnFall.SubscribeScoped([this] { Die("fall"); });
}

// The callback captures this figure, so it must not outlive it.
void SimpleEnemyBehaviour::OnDestroyed() { fallSubscription.Reset(); }

// Switching off only deactivates the object: isInitialized, part and MoveTarget keep their values.
void SimpleEnemyBehaviour::Initialize(bool enable) {
  Object().SetActive(enable);
  if (!enable) return;
  isInitialized = true;
  part = Ref<::sj::LevelPart>(GetComponentInParent<::sj::LevelPart>(true));
  const ::sj::LevelPart* level = part.Get();
  const PlayerBehaviour* player = level ? level->Player.Get() : nullptr;
  // A first target only: Chase replaces it with the object of the player's movement controller
  // once that can be reached.
  if (player) MoveTarget = player->TargetToHit;
}

::sj::LevelPart* SimpleEnemyBehaviour::Part() const { return part.Get(); }

glm::vec3 SimpleEnemyBehaviour::Position() const {
  const sj::MovementController* controller = MovementController.Get();
  return controller ? controller->GetTransform().Position() : GetTransform().Position();
}

// Falls back to the figure's own transform, so the result is never null.
Transform* SimpleEnemyBehaviour::HitTargetTransform() const {
  SceneObject* target = HitTarget.Get();
  return target ? &target->GetTransform() : &GetTransform();
}

bool SimpleEnemyBehaviour::InView(const Camera* camera, const glm::vec3& position) {
  if (!camera) return true;
  const glm::vec3 view = camera->WorldToViewportPoint(position);
  // The depth test is needed because a point behind the camera can also project into the 0..1
  // range.
  return view.x > 0.f && view.x < 1.f && view.y > 0.f && view.y < 1.f && view.z > 0.f;
}

// A scene without a level manager (a bench or a bare test) is always in play.
bool SimpleEnemyBehaviour::IsPlaying() const {
  const LevelManager* levels = levelManager.Get();
  return !levels || levels->LevelState() == LevelStateType::Playing;
}

void SimpleEnemyBehaviour::OnFrame() {
  sj::MovementController* controller = MovementController.Get();
  if (!controller || isDead) return;
  // Comes before the height check, so a figure out of view or outside play does not die by that
  // check until it is back in both.
  if (!InView(mainCamera.Get(), thisTransform->Position()) || !IsPlaying()) {
    if (controller->IsMoving()) controller->StopMoving();
    return;
  }
  if (!isInitialized) return;
  if (thisTransform->Position().y < FALL_DEATH_HEIGHT) {
    Die("fall");
    return;
  }
  Chase();
}

// Relies on OnFrame having checked that the controller exists. A non-null target also proves that
// level is set, which the use of level further down depends on.
void SimpleEnemyBehaviour::Chase() {
  sj::MovementController& controller = *MovementController.Get();
  const ::sj::LevelPart* level = Part();
  const PlayerBehaviour* player = level ? level->Player.Get() : nullptr;
  sj::MovementController* target = player ? PlayerController(*player) : nullptr;
  if (!target) return;
  if (MoveTarget.Get() != &target->Object()) MoveTarget = Ref<SceneObject>(&target->Object());
  Transform& self = controller.GetTransform();
  const glm::vec3 toPlayer = target->GetTransform().Position() - self.Position();
  // Height is dropped so the figure turns without tilting. The length check keeps normalize from
  // dividing by zero when the player is straight above or below.
  const glm::vec3 flat(toPlayer.x, 0.f, toPlayer.z);
  if (glm::length(flat) > 1e-4f) self.SetRotation(LookRotation(glm::normalize(flat), kUp));

  const float distance = glm::length(toPlayer);
  // CHASE_DISTANCE gates only the start: a figure already walking is not stopped here when the
  // player gets farther away.
  if (!controller.IsMoving() && !controller.HasFallen() && distance < CHASE_DISTANCE)
    controller.StartMoving();
  if (!controller.IsMoving()) return;
  // At distance 4 the input is 0.4 once the enemy boxers are down, but 0.3 while one remains.
  const bool hurry = !level->HasEnemyBoxers() && distance < HURRY_DISTANCE;
  controller.SetMovementDirection({0.f, hurry ? HURRY_INPUT : WALK_INPUT});
  // Must follow the walking input, since Shove sets the direction to zero and would otherwise be
  // overwritten in the same frame.
  if (distance < SHOVE_DISTANCE) Shove(self.Forward());
}

// The figure stops and throws a hook; the player reels back along the figure's facing.
void SimpleEnemyBehaviour::Shove(const glm::vec3& facing) {
  MovementController->SetMovementDirection({0.f, 0.f});
  if (Animator* animator = BodyAnimator.Get()) animator->SetTrigger("RightHook");
  const ::sj::LevelPart* level = Part();
  const PlayerBehaviour* player = level ? level->Player.Get() : nullptr;
  if (!player) return;
  const BoxerBehaviour* boxer = player->BoxerBehaviour.Get();
  // Health and movement take separate knockbacks with the same facing and time but different
  // powers, 0.2 and 0.8. Either is skipped on its own when its component is absent.
  if (BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr)
    health->Knockback(facing, SHOVE_TIME, SHOVE_HEALTH_POWER);
  if (sj::MovementController* target = PlayerController(*player))
    target->PerformKnockBack(facing, SHOVE_TIME, SHOVE_MOVEMENT_POWER);
}

// --- Going down ----------------------------------------------------------------------------------

void SimpleEnemyBehaviour::Push(const glm::vec3& direction, float time, float power) {
  KnockOver(direction, time, power, "push");
}

bool SimpleEnemyBehaviour::KnockOver(const glm::vec3& direction, float time, float power,
                                     std::string_view cause) {
  if (isDead) return false;
  // Die goes first because it reads the velocity the figure had before the push and stops the
  // controller; stopping it after PerformKnockBack would act on the knockback instead. Die also
  // calls Begin on the fall, so Knock reaches a fall that has begun.
  Die(cause);
  if (sj::MovementController* controller = MovementController.Get())
    controller->PerformKnockBack(direction, time, power);
  if (CrowdFallBehaviour* fall = Fall.Get()) fall->Knock(direction, power);
  return true;
}

void SimpleEnemyBehaviour::Die(std::string_view cause) {
  if (isDead) return;
  // Set before any outside call, so a listener or the part that pushes this figure again during
  // its death gets no second death.
  isDead = true;
  if (HapticManager* haptics = HapticManager::Instance(GetScene()))
    haptics->Vibrate(HapticKind::MediumImpact);
  // Each renderer's list is replaced by this single material. Without one the figure keeps its
  // look.
  if (HitMaterial) {
    std::vector<Renderer*> renderers;
    Object().GetComponentsInChildren<Renderer>(renderers, true);
    for (Renderer* renderer : renderers) renderer->SetSharedMaterials({HitMaterial});
  }
  // The dead look stays whatever skin comes next.
  std::vector<SkinSetter*> setters;
  Object().GetComponentsInChildren<SkinSetter>(setters, true);
  for (SkinSetter* setter : setters) {
    setter->IsActive = false;
    GetScene().Destroy(*setter);
  }
  // A figure can be knocked before OnFirstFrame has looked the layer up, when the index is still
  // -1.
  if (deadLayer < 0) deadLayer = GetScene().Layers().NameToLayer("Dead");
  Object().SetLayer(deadLayer);
  if (Animator* animator = BodyAnimator.Get()) animator->SetTrigger("Fall");
  sj::MovementController* controller = MovementController.Get();
  // Read before StopMoving, so the fall can take over the speed the figure was walking at.
  const glm::vec3 carried = controller ? controller->GetVelocity() : glm::vec3(0.f);
  if (controller) controller->StopMoving();
  GetLog().Info(Concat("crowd: ", Object().Name(), " knocked by ", cause));
  // Listeners run before this death takes the figure off the part's list, so a count they read
  // there still includes it.
  OnKnocked.Raise(cause);
  if (::sj::LevelPart* level = Part()) level->RemoveSimpleBoxer(*this);
  if (CrowdFallBehaviour* fall = Fall.Get()) fall->Begin(carried);
}

// --- Contacts ------------------------------------------------------------------------------------

void SimpleEnemyBehaviour::OnContact(const ContactEvent& contact) {
  // Only the first touch counts, so a glove resting against the figure does not report again. Dead
  // figures ignore contacts.
  if (contact.Phase != ContactPhase::Enter || !contact.Other || isDead) return;
  const int layer = contact.Other->Object().Layer();
  if (layer == glovesLayer) return HitByGlove(contact);
  if (layer == environmentLayer) return HitByScenery(contact);
}

void SimpleEnemyBehaviour::HitByGlove(const ContactEvent& contact) {
  // A punch source without a launcher still counts as a blow; ChainPush then gets an empty glove
  // and has nobody to report to.
  IPunchSource* source = contact.Other->Object().GetComponentInParent<IPunchSource>();
  auto* glove = contact.Other->Object().GetComponentInParent<GloveLauncherBehaviour>();
  // A glove worn in the guard is no blow: figures pressing on the player do not fall from it.
  if (!source || (glove && !glove->IsMoving())) return;
  // The struck figure goes down before its chain starts, so it is already dead and off the part's
  // list when ChainPush gathers the standing ones.
  KnockOver(source->GetTravelDirection(), GLOVE_PUSH_TIME, GLOVE_PUSH_POWER, "glove");
  if (chainStarted) return;
  chainStarted = true;
  // The chain outlives the figure's own frame callbacks: it runs on, dead, until it ends.
  pushRoutine = StartRoutine(ChainPush(Ref<GloveLauncherBehaviour>(glove), CHAIN_TIME, CHAIN_POWER));
}

void SimpleEnemyBehaviour::HitByScenery(const ContactEvent& contact) {
  // A collider without a body counts as standing still and never passes the speed test. Vertical
  // speed counts toward the limit but is left out of the push: (3, 1, 0) has a speed of about
  // 3.16, passes 3, and pushes along (3, 0, 0).
  const glm::vec3 velocity = contact.OtherBody ? contact.OtherBody->Velocity() : glm::vec3(0.f);
  if (glm::length(velocity) <= ENVIRONMENT_SPEED) return;
  KnockOver({velocity.x, 0.f, velocity.z}, ENVIRONMENT_PUSH_TIME, ENVIRONMENT_PUSH_POWER,
            "scenery");
}

// Spreads from the struck figure outward: each fallen figure knocks the standing ones within
// CHAIN_RADIUS of where it stood. A knocked figure is dead, so it is never knocked again.
Routine SimpleEnemyBehaviour::ChainPush(Ref<GloveLauncherBehaviour> glove, float time,
                                        float power) {
  // A copy is needed because each death removes a figure from the part's list while this routine
  // is still walking through it. The references are resolved again after every wait, so a figure
  // destroyed meanwhile is skipped.
  std::vector<Ref<SimpleEnemyBehaviour>> figures;
  if (const ::sj::LevelPart* level = Part()) {
    const auto standing = level->GetSimpleBoxers();
    figures.assign(standing.begin(), standing.end());
  }
  std::vector<glm::vec3> fallen{Position()};
  // Kept in the routine's own state, so the view handed to KnockOver stays valid across the waits.
  const std::string cause = Concat("chain from ", Object().Name());
  co_await WaitSeconds{CHAIN_INTERVAL};
  int count = 0;
  // Works as a queue: the list grows inside the loop, so it is walked by index, and the point is
  // copied out because push_back may move the storage.
  for (std::size_t f = 0; f < fallen.size(); ++f) {
    const glm::vec3 from = fallen[f];
    // Counts down without letting the unsigned index wrap, and an empty list is skipped.
    for (std::size_t i = figures.size(); i-- > 0;) {
      SimpleEnemyBehaviour* figure = figures[i].Get();
      if (!figure || figure->IsDead()) continue;
      const glm::vec3 at = figure->Position();
      // With figures in a line at 0, 0.7 and 1.4 and the first one struck, the second is within
      // 0.8 and falls. The third is out of reach until the second's turn, when it is 0.7 away.
      // That makes count 2 and the report 3.
      if (glm::distance(at, from) >= CHAIN_RADIUS) continue;
      const glm::vec3 away = at - from;
      const float length = glm::length(away);
      // Two figures on the same spot give no direction, so the struck figure's forward is used
      // instead of dividing by zero.
      figure->KnockOver(length > 1e-4f ? away / length : GetTransform().Forward(), time, power,
                        cause);
      ++count;
      // The position measured before the knock is stored, so the push does not shift the centre of
      // the next ring.
      fallen.push_back(at);
      // Waits only after a knock; scanning figures out of reach takes no game time.
      co_await WaitSeconds{CHAIN_INTERVAL};
    }
  }
  GetLog().Info(Concat("crowd: chain from ", Object().Name(), " ended, ", count + 1,
                       " figures down"));
  if (GloveLauncherBehaviour* launcher = glove.Get())
    launcher->TryToReturnAfterHittingSimpleEnemies(count + 1);
}

}  // namespace sj
