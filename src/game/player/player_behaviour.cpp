#include "game/player/player_behaviour.h"

// Sections: creation; the arena part; upgrades, hits and misses, death; targets; every frame;
// touches; helpers.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>
#include <vector>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/core/level_settings.h"
#include "game/core/level_manager.h"
#include "game/core/level_part.h"
#include "game/core/score_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/boxers/gloves/glove_sound_behaviour.h"
#include "game/boxers/gloves/glove_vibration_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/gloves/gloves_manager.h"
#include "game/screens/lose_panel.h"
#include "game/screens/tutorial_panel.h"
#include "platform/input/input.h"
#include "platform/ui/joystick.h"
#include "platform/core/log.h"
#include "platform/ui/panels.h"
#include "platform/render/particle_system.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

// Null passes through, so SetupTarget can store an empty TargetToHit when the part offers nothing
// to aim at.
SceneObject* ObjectOf(Transform* transform) { return transform ? &transform->Object() : nullptr; }

}  // namespace

// --- Creation ------------------------------------------------------------------------------------

void PlayerBehaviour::OnCreated() {
  Scene& scene = GetScene();
  if (!BoxerBehaviour)
    BoxerBehaviour = Ref<::sj::BoxerBehaviour>(GetComponent<::sj::BoxerBehaviour>());
  ::sj::BoxerBehaviour* boxer = BoxerBehaviour.Get();
  // Without a boxer, the movement, glove and health references stay empty and neither deaths nor
  // upgrades are followed. The object keeps running, because the other methods test these
  // references before use.
  if (!boxer) {
    GetLog().Error(Concat("PlayerBehaviour on ", Name(), ": no BoxerBehaviour; the player ",
                          "cannot walk or punch"));
    return;
  }
  movementBehaviour = boxer->MovementBehaviour;
  glovesController = boxer->GlovesController;
  // A joystick given earlier through SetJoystick is kept. If none is found here, SubscribeJoystick
  // searches again when the part starts.
  if (!joystick) joystick = Ref<Joystick>(FindJoystick());
  thirdPersonCameraBehaviour = Ref<ThirdPersonCameraBehaviour>(
      boxer->BoxerRoot().GetComponentInChildren<ThirdPersonCameraBehaviour>(true));
  // Has to be read before any tilt is applied, because TiltCameraFor multiplies onto this value.
  // Without a rig the identity default remains.
  if (Transform* follow = thirdPersonCameraBehaviour
                              ? thirdPersonCameraBehaviour->FollowCameraTransform()
                              : nullptr)
    followCameraRotation = follow->LocalRotation();

  BoxerHealthBehaviour* health = Health();
  const ABTestsManager* abTests = ABTestsManager::Instance(scene);
  // The bar is left alone only when the tests manager exists and its fading bar is on; a missing
  // manager hides it too.
  if (health && !(abTests && abTests->UseFadingPlayerHealthBar)) health->MakeVisible(false);
  // Enemy gloves always hurt the player, however softly they land.
  if (health) health->DamageLayerMask = scene.Layers().Mask({EnemyGloves});

  RagdollBehaviour* ragdoll = boxer->RagdollBehaviour.Get();
  PuppetController* puppet = ragdoll ? ragdoll->RagdollController.Get() : nullptr;
  if (RagdollLayerSetup* layers = puppet ? puppet->GetComponent<RagdollLayerSetup>() : nullptr)
    layers->SetLayer(playerLayer);

  const LevelSettings* level = FindLevelSettings(scene);
  GlovesController* gloves = glovesController.Get();
  // Both hands get the same gloves. The choice must be made before Initialize, because the gloves
  // are created there from these two fields.
  if (gloves && level && level->UseNewGloves)
    if (const GlovesManager* manager = GlovesManager::Instance(scene)) {
      gloves->LeftGlove = manager->IceGloves;
      gloves->RightGlove = manager->IceGloves;
    }
  if (gloves) gloves->SetGlovesLayer(scene.Layers().NameToLayer(PlayerGloves));

  if (health) diedSubscription = health->OnDied.SubscribeScoped([this] { HandleDied(); });
  // The order decides precedence: a level with both flags ends up with DASHING_SPEED (5), since
  // that call comes last. With neither flag the movement keeps its own speed.
  if (MovementBehaviour* movement = movementBehaviour.Get(); movement && level) {
    if (level->UseCheckpoints) movement->SetDefaultSpeed(CHECKPOINTS_SPEED);
    if (level->UseDashing) movement->SetDefaultSpeed(DASHING_SPEED);
  }
  // Purchases reach the boxer as they happen through this event. In a scene without an economy,
  // ApplyUpgrades still runs at the part's start and can set the one-punch health.
  if (IncrementalManager* economy = IncrementalManager::Instance(scene))
    upgradeSubscription =
        economy->OnUpgradeStats.SubscribeScoped([this] { HandleUpgradeStats(); });
}

void PlayerBehaviour::OnFirstFrame() {
  // Initialize reads this flag: gloves made later get their feedback there, while gloves that
  // already exist get it from the call below.
  firstFrameDone = true;
  AddGloveFeedback();
}

// Once per player: the gloves are made by Initialize, which may come before or after the first
// frame.
void PlayerBehaviour::AddGloveFeedback() {
  if (gloveFeedbackAdded) return;
  GloveLauncherBehaviour* left = Launcher(true);
  GloveLauncherBehaviour* right = Launcher(false);
  // Leaves the flag unset while neither launcher exists, so that a later call can still do the
  // work. One launcher is enough to count as done.
  if (!left && !right) return;
  gloveFeedbackAdded = true;
  for (GloveLauncherBehaviour* glove : {left, right}) {
    if (!glove) continue;
    glove->Object().AddComponent<GloveVibrationBehaviour>();
    glove->Object().AddComponent<GloveSoundBehaviour>();
  }
}

// --- The arena part ------------------------------------------------------------------------------

void PlayerBehaviour::Initialize(::sj::LevelPart* levelPart) {
  UnsubscribeFromPart();
  levelPartBehaviour = Ref<::sj::LevelPart>(levelPart);
  if (::sj::BoxerBehaviour* boxer = BoxerBehaviour.Get()) boxer->Initialize(levelPart);
  SetupTarget();
  if (levelPart) {
    partStartSubscription = levelPart->OnPartStart.SubscribeScoped([this] { HandlePartStart(); });
    partCompleteSubscription =
        levelPart->OnPartComplete.SubscribeScoped([this] { HandlePartEnd(); });
  }
  UnsubscribeFromGloves();
  if (GloveLauncherBehaviour* left = Launcher(true))
    leftReturnSubscription =
        left->OnGloveReturned.SubscribeScoped([this] { HandleGloveReturned(true); });
  if (GloveLauncherBehaviour* right = Launcher(false))
    rightReturnSubscription =
        right->OnGloveReturned.SubscribeScoped([this] { HandleGloveReturned(false); });
  SubscribeToBlows();
  // Gloves made after the first frame still get their vibration.
  if (firstFrameDone) AddGloveFeedback();
}

void PlayerBehaviour::HandlePartStart() {
  // Upgrades go in before input is connected, so the first punch of the part already carries the
  // current damage.
  ApplyUpgrades();
  SubscribeJoystick();
}

void PlayerBehaviour::HandlePartEnd() { UnsubscribeJoystick(); }

void PlayerBehaviour::SubscribeJoystick() {
  // Ends the old pair even when no joystick is found below, and keeps a repeated start from
  // leaving two listeners on the stick.
  UnsubscribeJoystick();
  if (!joystick) joystick = Ref<Joystick>(FindJoystick());
  Joystick* stick = joystick.Get();
  if (!stick) return;
  inputStartSubscription =
      stick->OnInputStart.SubscribeScoped([this](glm::vec2 p) { OnInputStart(p); });
  inputEndSubscription = stick->OnInputEnd.SubscribeScoped([this](glm::vec2 p) { OnInputEnd(p); });
}

void PlayerBehaviour::UnsubscribeJoystick() {
  inputStartSubscription.Reset();
  inputEndSubscription.Reset();
}

void PlayerBehaviour::UnsubscribeFromPart() {
  partStartSubscription.Reset();
  partCompleteSubscription.Reset();
}

void PlayerBehaviour::UnsubscribeFromGloves() {
  leftReturnSubscription.Reset();
  rightReturnSubscription.Reset();
  leftBlowSubscription.Reset();
  rightBlowSubscription.Reset();
}

// Every blow of the player's gloves scores its damage.
void PlayerBehaviour::SubscribeToBlows() {
  for (bool left : {true, false}) {
    GloveLauncherBehaviour* launcher = Launcher(left);
    GlovePropertiesBehaviour* properties =
        launcher ? launcher->GetGlovePropertiesBehaviour() : nullptr;
    if (!properties) continue;
    (left ? leftBlowSubscription : rightBlowSubscription) =
        properties->OnDamageDealt.SubscribeScoped([this](float damage) {
          if (ScoreManager* score = ScoreManager::Instance(GetScene())) score->AddDamage(damage);
        });
  }
}

void PlayerBehaviour::OnDestroyed() {
  // Each callback captures this, so they are all released here; otherwise the economy, the part or
  // the joystick could call into a destroyed player.
  diedSubscription.Reset();
  upgradeSubscription.Reset();
  UnsubscribeFromPart();
  UnsubscribeFromGloves();
  UnsubscribeJoystick();
}

// --- Upgrades, hits and misses, death ------------------------------------------------------------

void PlayerBehaviour::ApplyUpgrades() {
  const IncrementalManager* economy = IncrementalManager::Instance(GetScene());
  const LevelSettings* level = FindLevelSettings(GetScene());
  const bool onePunchToDie = level && level->OnePunchToDie;
  // One-punch levels override the economy with ONE_PUNCH_HEALTH, even when there is no economy.
  // The condition also guarantees that economy is not null whenever its health is read: that
  // branch is reached only with onePunchToDie false.
  if (BoxerHealthBehaviour* health = Health(); health && (economy || onePunchToDie))
    health->SetMaxHealth(onePunchToDie ? ONE_PUNCH_HEALTH
                                       : static_cast<float>(economy->GetPlayerHealth()));
  if (!economy) return;
  // The damage goes to the glove each launcher has at this moment. A missing launcher or
  // properties object skips that hand without affecting the other.
  const float damage = static_cast<float>(economy->GetPlayerDamage());
  for (bool left : {true, false})
    if (GloveLauncherBehaviour* launcher = Launcher(left))
      if (GlovePropertiesBehaviour* properties = launcher->GetGlovePropertiesBehaviour())
        properties->SetBaseDamage(damage);
}

void PlayerBehaviour::HandleUpgradeStats() {
  if (ParticleSystem* particles = LevelUpParticles.Get()) particles->Play();
  ApplyUpgrades();
}

void PlayerBehaviour::HandleGloveReturned(bool left) {
  GloveLauncherBehaviour* launcher = Launcher(left);
  const GlovePropertiesBehaviour* properties =
      launcher ? launcher->GetGlovePropertiesBehaviour() : nullptr;
  if (!properties) return;
  // A glove hands all its damage to the first boxer it strikes; anything left is a miss.
  if (properties->Damage() > 0.f) {
    ++NumberOfMissesMade;
    if (ScoreManager* score = ScoreManager::Instance(GetScene())) score->AddMiss();
  } else {
    ++NumberOfShotsMade;
  }
}

// One death, one result. A death in play loses the level and reports the game, also during a
// pause (a checkpoint's, or the revived player's wait for the touch), which only holds play. A
// fall after the win changes nothing. A revived player who dies again before standing up is
// still in the game already lost and reported: the stand-up ends and the lose screen returns.
void PlayerBehaviour::HandleDied() {
  Scene& scene = GetScene();
  LevelManager* levels = LevelManager::Instance(scene);
  if (!levels) return;
  if (IsRoutineRunning(standUpRoutine) && levels->LevelState() == LevelStateType::Lost) {
    StopRoutine(standUpRoutine);
    PanelRegistry::Of(scene).Open<LosePanel>();
    return;
  }
  if (levels->LevelState() == LevelStateType::Paused) levels->ResumeLevel();
  if (!levels->LoseLevel()) return;
  const ScoreManager* score = ScoreManager::Instance(scene);
  PublisherSdk::ReportGameFinished(scene, false, score ? score->Score() : 0,
                                   std::to_string(levels->Level()));
}

void PlayerBehaviour::Revive() {
  if (BoxerHealthBehaviour* health = Health()) health->Revive();
  if (GlovesController* gloves = glovesController.Get()) gloves->PutOnGloves();
  StopRoutine(standUpRoutine);
  standUpRoutine = StartRoutine(StandUp());
}

// The resume lets its listeners see the standing boxer (health records the revive point); the
// level then waits, paused, for the touch that resumes it.
Routine PlayerBehaviour::StandUp() {
  co_await WaitSeconds{STAND_UP_SECONDS};
  // Looked up after the wait rather than before it, since the manager could be gone by the time
  // the 1.3 seconds have passed.
  if (LevelManager* levels = LevelManager::Instance(GetScene())) {
    levels->ResumeLevel();
    levels->PauseLevel();
  }
}

void PlayerBehaviour::StopMoving() {
  if (MovementBehaviour* movement = movementBehaviour.Get()) movement->StopMoving();
}

// --- Targets -------------------------------------------------------------------------------------

// The closest enemy's head (or crowd enemy), unless a checkpoint not yet reached is nearer; an
// enemy aimed at may hit back, and a giant tilts the camera up.
void PlayerBehaviour::SetupTarget() {
  ::sj::LevelPart* part = levelPartBehaviour.Get();
  // The part's queries all measure from the pelvis, so the aim point and the enemy object looked
  // up further down are chosen from the same position.
  const glm::vec3 from = BodyPosition();
  Transform* target = part ? part->GetClosestTarget(from) : nullptr;
  bool isCheckpoint = false;
  if (Transform* checkpoint = part ? part->GetClosestCheckpoint(from) : nullptr) {
    // The choice between the two candidates measures from the mover instead of the pelvis. With an
    // enemy at 6 and a checkpoint at 4 the checkpoint wins; at equal distances the enemy stays,
    // because the comparison is strict. Without an enemy the checkpoint is taken at any distance.
    const glm::vec3 self = MovementPosition();
    if (!target || glm::distance(self, checkpoint->Position()) <
                       glm::distance(self, target->Position())) {
      target = checkpoint;
      isCheckpoint = true;
    }
  }
  // Stored even when null, so that punches do not keep flying at an old target. The camera and the
  // movement keep theirs, as the next line returns before they are touched.
  TargetToHit = Ref<SceneObject>(ObjectOf(target));
  if (!target) return;
  AimCamera(*target);
  // Choosing a checkpoint skips this block, so an enemy passed over gains no right to hit back and
  // the camera tilt stays as it was. The part cannot be null here, because the target came from
  // it.
  if (!isCheckpoint) {
    SceneObject* enemyObject = part->GetClosestEnemy(from);
    auto* enemy =
        enemyObject ? enemyObject->GetComponentInParent<::sj::BoxerBehaviour>(true) : nullptr;
    // The second test keeps the player's own boxer from being marked as an enemy. CanHitPlayer is
    // only ever switched on here; aiming elsewhere later does not take it back.
    if (enemy && enemy != BoxerBehaviour.Get()) {
      enemy->CanHitPlayer = true;
      const LevelSettings* settings = FindLevelSettings(GetScene());
      if (settings && settings->UseCheckpoints) part->SwitchOnEnemyBrain(*enemyObject);
      TiltCameraFor(*enemy);
    }
  }
  if (MovementBehaviour* movement = movementBehaviour.Get()) movement->SetTarget(target);
}

void PlayerBehaviour::AimCamera(Transform& target) {
  ThirdPersonCameraBehaviour* rig = thirdPersonCameraBehaviour.Get();
  if (!rig) return;
  // The first target is applied at once, since the rig is not looking at anything yet. Later ones
  // go through the delayed routine.
  if (!rig->TargetTransform()) {
    rig->SetTarget(&target);
    return;
  }
  // A newer choice cancels one still waiting, so the camera never swings to an outdated target.
  // Choices at 0.0 s and 0.1 s lead to a single turn, at about 0.3 s, to the second.
  StopRoutine(cameraTargetRoutine);
  cameraTargetRoutine = StartRoutine(SetCameraTargetDelayed(Ref<SceneObject>(&target.Object())));
}

Routine PlayerBehaviour::SetCameraTargetDelayed(Ref<SceneObject> target) {
  co_await WaitSeconds{CAMERA_TARGET_DELAY};
  // Rig and target are both resolved after the wait, because either may have been destroyed
  // meanwhile; the camera then stays as it is. The target is a by-value parameter so that the
  // routine owns its copy while suspended.
  ThirdPersonCameraBehaviour* rig = thirdPersonCameraBehaviour.Get();
  SceneObject* object = target.Get();
  if (rig && object) rig->SetTarget(&object->GetTransform());
}

// Giants get the camera tilted up so their head stays in view. The tilt is laid over the camera's
// own placement, so choosing the same giant again does not turn the camera further.
void PlayerBehaviour::TiltCameraFor(const ::sj::BoxerBehaviour& enemy) {
  ThirdPersonCameraBehaviour* rig = thirdPersonCameraBehaviour.Get();
  Transform* follow = rig ? rig->FollowCameraTransform() : nullptr;
  if (!follow) return;
  const BoxerScalerBehaviour* scaler = enemy.BoxerScalerBehaviour.Get();
  // A scale of exactly 1.8 already counts as giant. A boxer without a scaler counts as ordinary
  // and brings the camera back to no tilt.
  const bool giant = scaler && scaler->Scale >= GIANT_SCALE;
  const float degrees = giant ? GIANT_TILT_DEGREES : 0.f;
  // With the stored rotation on the left, the tilt turns about the camera's own x axis rather than
  // its parent's, whichever way the camera was placed.
  follow->SetLocalRotation(followCameraRotation *
                           glm::angleAxis(glm::radians(degrees), glm::vec3(1.f, 0.f, 0.f)));
}

Transform* PlayerBehaviour::TargetToHitTransform() const {
  SceneObject* object = TargetToHit.Get();
  return object ? &object->GetTransform() : nullptr;
}

::sj::LevelPart* PlayerBehaviour::LevelPart() const { return levelPartBehaviour.Get(); }

glm::vec3 PlayerBehaviour::MovementPosition() const {
  const ::sj::BoxerBehaviour* boxer = BoxerBehaviour.Get();
  const RagdollBehaviour* ragdoll = boxer ? boxer->RagdollBehaviour.Get() : nullptr;
  // SetupTarget uses this point to weigh enemy against checkpoint; without a ragdoll or mover it
  // falls back to the body position.
  if (const MovementController* mover = ragdoll ? ragdoll->MovementController.Get() : nullptr)
    return mover->GetTransform().Position();
  return BodyPosition();
}

glm::vec3 PlayerBehaviour::BodyPosition() const {
  const ::sj::BoxerBehaviour* boxer = BoxerBehaviour.Get();
  const RagdollBehaviour* ragdoll = boxer ? boxer->RagdollBehaviour.Get() : nullptr;
  if (ragdoll && ragdoll->PelvisRigidbody) return ragdoll->PelvisRigidbody->Position();
  return GetTransform().Position();
}

// --- Every frame ---------------------------------------------------------------------------------

void PlayerBehaviour::OnFrame() {
  const LevelSettings* level = FindLevelSettings(GetScene());
  // In dashing levels no walking direction is sent from here, but the sway and the target are
  // still kept up to date, so punches work the same.
  if (!(level && level->UseDashing)) UpdateWalking();
  TrackSwing();
  UpdateTarget();
}

void PlayerBehaviour::UpdateWalking() {
  MovementBehaviour* movement = movementBehaviour.Get();
  if (!movement) return;
  const TutorialPanel* tutorial = Tutorial();
  if (!IsPlaying() || IsPerformingPerfect || (tutorial && !tutorial->CanMove())) {
    // A zero direction is sent instead of just returning, so that the last frame's direction does
    // not stay in force while walking is barred.
    movement->SetDirection(glm::vec2(0.f));
    return;
  }
  const Joystick* stick = joystick.Get();
  const glm::vec2 d = stick ? stick->Direction() : glm::vec2(0.f);
  ThirdPersonCameraBehaviour* rig = thirdPersonCameraBehaviour.Get();
  const Transform* follow = rig ? rig->FollowCameraTransform() : nullptr;
  // Without a follow camera the world axes serve: stick up walks along +z and stick right along
  // +x.
  const glm::vec3 forward = follow ? follow->Forward() : glm::vec3(0.f, 0.f, 1.f);
  const glm::vec3 right = follow ? follow->Right() : glm::vec3(1.f, 0.f, 0.f);
  // A stick at (0.6, 0.8) gives 0.8 of the camera's forward plus 0.6 of its right. The sum is
  // passed on unflattened, including any vertical part of the camera's forward.
  movement->SetWorldDirection(d.y * forward + d.x * right);
}

void PlayerBehaviour::TrackSwing() {
  glm::vec2 pointer{0.f};
  if (!hasInputStarted || !PointerPosition(pointer)) return;
  const float x = pointer.x;
  // The bounds start equal and only move apart, so one x can never pass both and the else is
  // enough. Starting at 500, a finger that goes to 460 and then 620 leaves (460, 620).
  if (x < swingMagnitude.x)
    swingMagnitude.x = x;
  else if (x > swingMagnitude.y)
    swingMagnitude.y = x;
}

void PlayerBehaviour::UpdateTarget() {
  const double now = GetTime().Now();
  // Strictly more than the interval must pass. With the default of 1 s, a punch at 10.0 leads to a
  // new choice on the first frame after 11.0, and another punch at 10.8 moves that to after 11.8.
  if (!shouldUpdateTarget || now - previousTargetUpdateTime <= timeBetweenTargetUpdate) return;
  SetupTarget();
  shouldUpdateTarget = false;
  previousTargetUpdateTime = now;
}

// --- Touches -------------------------------------------------------------------------------------

void PlayerBehaviour::OnInputStart(glm::vec2 /*position*/) {
  inputStartTime = GetTime().Now();
  LevelManager* levels = LevelManager::Instance(GetScene());
  // Also ends the pause that StandUp leaves after a revive. It runs before StartMoving, so the
  // level is already resumed when walking begins.
  if (levels && levels->LevelState() == LevelStateType::Paused) levels->ResumeLevel();
  const TutorialPanel* tutorial = Tutorial();
  if (!tutorial || tutorial->CanMove())
    if (MovementBehaviour* movement = movementBehaviour.Get()) movement->StartMoving();
  // Set even when the tutorial forbids walking, so the sway is still tracked and the touch can
  // become a punch.
  hasInputStarted = true;
  glm::vec2 pointer{0.f};
  inputStartPosition = PointerPosition(pointer) ? pointer : glm::vec2(0.f);
  // Both bounds begin at the touch-down x, so a finger that never moves sideways has no sway on
  // either side.
  swingMagnitude = glm::vec2(inputStartPosition.x, inputStartPosition.x);
}

void PlayerBehaviour::OnInputEnd(glm::vec2 /*position*/) {
  hasInputStarted = false;
  StopMoving();
  // The game clock sums float frame times: a touch of exactly 0.4 s must not read as 0.3999.
  if (GetTime().Now() - inputStartTime + CLOCK_TOLERANCE >= GESTURE_SECONDS) return;
  const Joystick* stick = joystick.Get();
  const glm::vec2 d = stick ? stick->Direction() : glm::vec2(0.f);
  TutorialPanel* tutorial = Tutorial();
  if (d.y < BACKFLIP_DIRECTION) {
    if (tutorial && !tutorial->CanBackflip()) return;
    if (MovementBehaviour* movement = movementBehaviour.Get()) movement->MakeBackflip();
    if (tutorial) tutorial->OnBackflip();
    return;
  }
  if (d.y <= PUNCH_DIRECTION) return;
  const float left = swingMagnitude.x - inputStartPosition.x;   // <= 0
  const float right = swingMagnitude.y - inputStartPosition.x;  // >= 0
  const bool leftSide = std::abs(left) > std::abs(right);
  const ScreenInfo& screen = Screen(GetScene());
  const float swing = SwingValue(leftSide ? left : right, std::min(screen.Width, screen.Height));
  GetLog().Info(Concat("Swing Value: ", swing));
  Punch(swing, leftSide);
}

// In double, so a sway of a whole share (80 px of 540, 160 px of 1080) gives exactly the
// swing it names and falls on the same side of HOOK_SWING on every screen.
float PlayerBehaviour::SwingValue(float pixels, int shortSide) {
  if (shortSide <= 0) return 0.f;
  const double swing = double(pixels) / (FULL_SWING_SHARE * double(shortSide));
  return static_cast<float>(std::clamp(swing, -1.0, 1.0));
}

void PlayerBehaviour::Punch(float swing, bool leftSide) {
  TutorialPanel* tutorial = Tutorial();
  // A straight punch still has a side: 40 pixels to the right give 0.1 and the right glove goes
  // first. An upward flick with no sway at all is a tie, so it goes right as well.
  if (std::abs(swing) < HOOK_SWING) {
    if (tutorial && !tutorial->CanStraightPunch()) return;
    if (leftSide)
      MakeLeftPunch(swing);
    else
      MakeRightPunch(swing);
    if (tutorial) tutorial->OnStraightPunch();
    return;
  }
  // From here on the swing is at least HOOK_SWING in size, so its sign and leftSide agree.
  if (leftSide) {
    if (tutorial && !tutorial->CanLeftPunch()) return;
    MakeLeftPunch(swing);
    if (tutorial) tutorial->OnLeftPunch();
    return;
  }
  if (tutorial && !tutorial->CanRightPunch()) return;
  MakeRightPunch(swing);
  if (tutorial) tutorial->OnRightPunch();
}

void PlayerBehaviour::MakeLeftPunch(float offset) {
  Transform* target = TargetToHitTransform();
  // A false result from the first glove passes the throw to the other one with the same offset, so
  // the curve keeps the side of the sway whichever hand throws. The target may be null and is
  // handed on as it is.
  if (GlovesController* gloves = glovesController.Get())
    if (!gloves->ShootLeftGlove(target, offset)) gloves->ShootRightGlove(target, offset);
  // The wait for a new target restarts even when neither glove could be thrown.
  previousTargetUpdateTime = GetTime().Now();
  shouldUpdateTarget = true;
}

// A punch on the right side tells the tutorial of a right punch even when it was a straight one.
void PlayerBehaviour::MakeRightPunch(float offset) {
  Transform* target = TargetToHitTransform();
  // Mirrors MakeLeftPunch with the hands swapped, and both share one timer, so a punch from either
  // hand postpones the next choice of target.
  if (GlovesController* gloves = glovesController.Get())
    if (!gloves->ShootRightGlove(target, offset)) gloves->ShootLeftGlove(target, offset);
  if (TutorialPanel* tutorial = Tutorial()) tutorial->OnRightPunch();
  previousTargetUpdateTime = GetTime().Now();
  shouldUpdateTarget = true;
}

// --- Helpers -------------------------------------------------------------------------------------

Joystick* PlayerBehaviour::GetJoystick() const { return joystick.Get(); }

// The level's joystick when the level controller names one, else the scene's first active one.
Joystick* PlayerBehaviour::FindJoystick() const {
  const LevelSettings* settings = FindLevelSettings(GetScene());
  if (Joystick* named = settings ? settings->Joystick.Get() : nullptr) return named;
  return GetScene().FindFirstActive<Joystick>();
}

void PlayerBehaviour::SetJoystick(Joystick* value) {
  // The start subscription doubles as the listening flag. During a part the listeners move to the
  // new stick; between parts only the reference changes. Passing null while listening makes
  // SubscribeJoystick search for a joystick itself.
  const bool listening = static_cast<bool>(inputStartSubscription);
  if (listening) UnsubscribeJoystick();
  joystick = Ref<Joystick>(value);
  if (listening) SubscribeJoystick();
}

// Where the finger that holds the joystick is (the first finger without one), in pixels.
bool PlayerBehaviour::PointerPosition(glm::vec2& position) const {
  // On false the output is left untouched, so OnInputStart and TrackSwing check the result before
  // using it.
  const InputModule* input = GetScene().GetModule<InputModule>();
  if (!input) return false;
  const Joystick* stick = joystick.Get();
  // Following the joystick's own finger keeps a second finger elsewhere on the screen from
  // changing the sway.
  const PointerState* pointer =
      stick ? input->FindPointer(stick->ActiveFinger()) : input->FirstPointer();
  if (!pointer) return false;
  position = pointer->Position;
  return true;
}

// Without a level manager (a bare test scene) the player may always walk.
bool PlayerBehaviour::IsPlaying() const {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  return !levels || levels->LevelState() == LevelStateType::Playing;
}

// Without a tutorial screen every gate is open.
TutorialPanel* PlayerBehaviour::Tutorial() const {
  // Asked for on each call instead of being kept, so callers must expect null and test it before
  // asking a gate.
  return PanelRegistry::Of(GetScene()).GetPanel<TutorialPanel>();
}

GloveLauncherBehaviour* PlayerBehaviour::Launcher(bool left) const {
  // Null when there is no glove controller or that hand has no launcher yet; callers then skip the
  // hand.
  const GlovesController* gloves = glovesController.Get();
  if (!gloves) return nullptr;
  return (left ? gloves->LeftGloveLauncher : gloves->RightGloveLauncher).Get();
}

BoxerHealthBehaviour* PlayerBehaviour::Health() const {
  // Goes through the boxer each time, so it is null without a boxer or when the boxer has no
  // health.
  const ::sj::BoxerBehaviour* boxer = BoxerBehaviour.Get();
  return boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
}

}  // namespace sj
