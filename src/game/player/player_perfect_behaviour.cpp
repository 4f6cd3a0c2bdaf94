/*
 * Charging, spending and showing the perfect run through events here: a glove launch adds charge
 * to the meter, a press on the screen asks the meter to spend it, and the meter's used event
 * starts the cinematic coroutine. The press does not start the cinematic itself, so the meter
 * decides whether there is anything to play. The flags timeSlowed, gloveGrown and inSequence
 * record what the coroutine has changed so far, which lets Restore undo a sequence stopped at one
 * of its waits. Launcher and meter are looked up afresh at each use, as they may be gone after a
 * wait.
 */
#include "game/player/player_perfect_behaviour.h"

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/perfect_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/core/time_scale_manager.h"
#include "game/player/player_behaviour.h"
#include "game/screens/perfect_panel.h"
#include "platform/animation/tween_factory.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

GloveLauncherBehaviour* RightLauncher(BoxerBehaviour* boxer) {
  GlovesController* gloves = boxer ? boxer->GlovesController.Get() : nullptr;
  return gloves ? gloves->RightGloveLauncher.Get() : nullptr;
}

Transform* GloveMeshTransform(GloveLauncherBehaviour* launcher) {
  MeshRenderer* mesh = launcher ? launcher->GloveMesh.Get() : nullptr;
  return mesh ? &mesh->GetTransform() : nullptr;
}

void SetTimeScale(Scene& scene, float scale) {
  if (TimeScaleManager* time = TimeScaleManager::Instance(scene)) time->TargetTimeScale = scale;
}

}  // namespace

PerfectBehaviour* PlayerPerfectBehaviour::Meter() const {
  BoxerBehaviour* boxer = boxerBehaviour.Get();
  return boxer ? boxer->PerfectBehaviour.Get() : nullptr;
}

PerfectPanel* PlayerPerfectBehaviour::Screen() const {
  return PanelRegistry::Of(GetScene()).Get<PerfectPanel>();
}

void PlayerPerfectBehaviour::OnCreated() {
  // Inside this class the member PlayerBehaviour hides the type of the same name, hence the ::sj::
  // in front of the type.
  if (::sj::PlayerBehaviour* player = PlayerBehaviour.Get())
    boxerBehaviour = player->BoxerBehaviour;
  PerfectBehaviour* meter = Meter();
  PerfectPanel* screen = Screen();
  if (meter) {
    perfectAvailable = meter->OnPerfectAvailable.SubscribeScoped([this] {
      if (PerfectPanel* s = Screen()) s->OnPerfectAvailable();
    });
    perfectUsed = meter->OnPerfectUsed.SubscribeScoped([this] { HandlePerfectUsed(); });
  }
  if (screen)
    perfectPressed = screen->OnPerfectPressed.SubscribeScoped([this] {
      if (PerfectBehaviour* m = Meter()) m->UsePerfect();
    });
  if (BoxerBehaviour* boxer = boxerBehaviour.Get(); boxer && boxer->GlovesController)
    gloveLaunched = boxer->GlovesController->OnGloveLaunched.SubscribeScoped(
        [this](glm::vec3) { HandleGloveLaunched(); });
  // The fill comes after the subscriptions, so an event it raises on the meter reaches the
  // handlers above.
  if (meter && screen && screen->IsPerfectAvailable()) meter->AddPerfect(1.f);
}

void PlayerPerfectBehaviour::HandleGloveLaunched() {
  PerfectPanel* screen = Screen();
  PerfectBehaviour* meter = Meter();
  // Every throw counts, hit or miss: the meter rewards throwing.
  if (screen && meter && screen->IsPerfectEnabled) meter->AddPerfect(CHARGE_PER_THROW);
}

void PlayerPerfectBehaviour::HandlePerfectUsed() {
  if (PerfectPanel* screen = Screen()) screen->OnPerfectUsed();
  // Throws go on in the slow motion, so a meter can be spent again mid-cinematic: the cut-off
  // sequence puts the glove back first, or the next one would take the swollen size as its own.
  if (inSequence) Restore();
  // The old routine has to stop before its handle is overwritten, or two sequences would drive the
  // same time scale, camera and glove.
  StopRoutine(sequence);
  sequence = StartRoutine(PerfectSequence());
}

void PlayerPerfectBehaviour::OnFrame() {
  PerfectPanel* screen = Screen();
  PerfectBehaviour* meter = Meter();
  if (screen && meter) screen->UpdatePerfect(meter->GetCurrentPerfectValue());
}

void PlayerPerfectBehaviour::SetCloseupActive(bool active) {
  if (ThirdPersonCameraBehaviour* closeup = PerfectCloseupCamera.Get())
    closeup->Object().SetActive(active);
}

Routine PlayerPerfectBehaviour::PerfectSequence() {
  ::sj::PlayerBehaviour* player = PlayerBehaviour.Get();
  // Leaving before inSequence is set means there is nothing for Restore to undo.
  if (!player) co_return;
  inSequence = true;
  player->IsPerformingPerfect = true;
  // A right glove still in flight must come home before it can be thrown again. A missing launcher
  // ends the wait too, so the sequence cannot hang here.
  co_await WaitUntil([this] {
    GloveLauncherBehaviour* launcher = RightLauncher(boxerBehaviour.Get());
    return !launcher || !launcher->IsMoving();
  });

  GloveLauncherBehaviour* launcher = RightLauncher(boxerBehaviour.Get());
  Transform* target = player->TargetToHitTransform();
  if (ThirdPersonCameraBehaviour* closeup = PerfectCloseupCamera.Get()) closeup->SetTarget(target);
  SetCloseupActive(true);
  // At a scale of 0.03 a one-second wait on the game clock would last about 33 real seconds, which
  // is why the glove's tweens run in real time as well.
  SetTimeScale(GetScene(), SLOW_TIME_SCALE);
  timeSlowed = true;
  if (launcher) launcher->MakePerfectShot();
  co_await WaitRealSeconds{0.1f};

  if (Transform* glove = GloveMeshTransform(RightLauncher(boxerBehaviour.Get()))) {
    gloveTween.Kill(true);  // a shrink still under way ends at the glove's own size
    // Read after the kill and before the growth: a glove of size 1 grows to 4, while gloveScale
    // keeps the 1 that the shrink and Restore return to.
    gloveScale = glove->LocalScale();
    gloveGrown = true;
    gloveTween = TweenScale(*glove, gloveScale * GLOVE_GROWTH, 1.f).SetRealTime().Play();
  }
  if (BoxerBehaviour* boxer = boxerBehaviour.Get(); boxer && boxer->GlovesController)
    boxer->GlovesController->ShootRightGlove(player->TargetToHitTransform(), 0.f);
  // As long as the growth tween, so the close-up ends about when the glove reaches its full size.
  co_await WaitRealSeconds{1.f};

  SetCloseupActive(false);
  SetTimeScale(GetScene(), 1.f);
  timeSlowed = false;
  co_await WaitRealSeconds{1.f};

  if (Transform* glove = GloveMeshTransform(RightLauncher(boxerBehaviour.Get()))) {
    gloveTween.Kill();
    gloveTween = TweenScale(*glove, gloveScale, 0.2f).SetRealTime().Play();
  }
  // The flags drop when the shrink starts, not when it ends. A new sequence within those 0.2
  // seconds therefore skips Restore and relies on its own Kill(true) to finish the shrink.
  gloveGrown = false;
  inSequence = false;
  if (::sj::PlayerBehaviour* p = PlayerBehaviour.Get()) p->IsPerformingPerfect = false;
}

void PlayerPerfectBehaviour::Restore() {
  // Time is reset only if this sequence slowed it, so a cut during the first wait leaves the
  // current scale alone.
  if (timeSlowed) SetTimeScale(GetScene(), 1.f);
  timeSlowed = false;
  SetCloseupActive(false);
  if (gloveGrown) {
    // The growth tween must die first, or its next step would overwrite the size set below.
    gloveTween.Kill();
    if (Transform* glove = GloveMeshTransform(RightLauncher(boxerBehaviour.Get())))
      glove->SetLocalScale(gloveScale);
  }
  gloveGrown = false;
  inSequence = false;
  if (::sj::PlayerBehaviour* player = PlayerBehaviour.Get()) player->IsPerformingPerfect = false;
}

void PlayerPerfectBehaviour::OnDestroyed() {
  if (inSequence) Restore();
}

}  // namespace sj
