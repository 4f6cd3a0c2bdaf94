#include "game/coins/coins_award_panel.h"

#include <string>

#include "game/audio/audio_manager.h"
#include "game/audio/haptic_manager.h"
#include "game/core/progress_checkpoint.h"
#include "game/economy/incremental_manager.h"
#include "platform/animation/tween_factory.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

constexpr float kIconPunchSeconds = 0.4f;
constexpr float kTargetPunch = 0.3f;
constexpr float kTargetPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 2;
constexpr float kLandingVolume = 0.35f;

void Haptic(Scene& scene, HapticKind kind) {
  if (HapticManager* haptics = HapticManager::Instance(scene)) haptics->Vibrate(kind);
}

}  // namespace

void CoinsAwardPanel::OnOpen() {
  const IncrementalManager* economy = IncrementalManager::Instance(GetScene());
  levelAward = economy ? economy->LastLevelAward() : 0;
  if (UiText* text = RewardCoinsText.Get()) text->SetText("+" + std::to_string(levelAward));
  if (economy)
    GetScene().GetLog().Info("award given: " + std::to_string(levelAward) +
                             " coins, balance=" + std::to_string(economy->Coins()));
  // A reopening starts afresh.
  StopRoutine(showCoins);
  showCoins = StartRoutine(GiveCoinsAnimation());
}

Routine CoinsAwardPanel::GiveCoinsAnimation() {
  co_await WaitRealSeconds{SHOWER_DELAY};
  for (int i = 0; i < SHOWER_COUNT; ++i) {
    LaunchIcon();
    if (i == 0) ReachProgressCheckpoint(GetScene(), checkpoint::AwardShower);
    Haptic(GetScene(), HapticKind::LightImpact);
    co_await WaitRealSeconds{SHOWER_INTERVAL};
  }
}

void CoinsAwardPanel::LaunchIcon() {
  SceneObject* parent = CoinsParent.Get();
  if (!parent || !CoinTemplate) return;
  Scene& scene = GetScene();
  SceneObject& icon = scene.Instantiate(*CoinTemplate, &parent->GetTransform());
  ++iconsLaunched;
  Transform& t = icon.GetTransform();
  t.SetLocalPosition(glm::vec3(0.f));
  TweenPunchScale(t, glm::vec3(1.f), kIconPunchSeconds, kPunchVibrato, 1.f).SetRealTime();
  const glm::vec3 direction = scene.GetRandom().OnUnitSphere();
  const float distance = scene.GetRandom().Range(BURST_MIN_DISTANCE, BURST_MAX_DISTANCE);
  const glm::vec3 burst = glm::vec3(direction.x, direction.y, 0.f) * distance;
  TweenMoveLocal(t, t.LocalPosition() + burst, BURST_SECONDS)
      .SetEase(Ease::OutQuad)
      .SetRealTime()
      .OnComplete([self = Ref<CoinsAwardPanel>(this), ref = Ref<SceneObject>(&icon)] {
        if (self && ref) self->FlyToTarget(*ref.Get());
      });
}

void CoinsAwardPanel::FlyToTarget(SceneObject& icon) {
  Transform& t = icon.GetTransform();
  const SceneObject* target = CoinsTarget.Get();
  if (!target) {
    GetScene().Destroy(icon);
    return;
  }
  // On a canvas positions are offsets from each rectangle's layout, so the end point comes from
  // where the target is drawn; plain objects meet in world space.
  const UiRect* iconRect = icon.GetComponent<UiRect>();
  const UiRect* targetRect = target->GetComponent<UiRect>();
  Tween move = iconRect && targetRect
                   ? TweenMoveLocal(t, iconRect->LocalPositionForCanvasPoint(
                                           targetRect->PivotCanvasPoint()),
                                    FLY_SECONDS)
                   : TweenMove(t, target->GetTransform().Position(), FLY_SECONDS);
  move.SetEase(Ease::InQuad).SetRealTime().OnComplete(
      [self = Ref<CoinsAwardPanel>(this), ref = Ref<SceneObject>(&icon)] {
        if (self && ref) self->Land(*ref.Get());
      });
}

void CoinsAwardPanel::Land(SceneObject& icon) {
  Scene& scene = GetScene();
  if (SceneObject* target = CoinsTarget.Get()) {
    Transform& t = target->GetTransform();
    CompleteTweens(t);
    TweenPunchScale(t, glm::vec3(kTargetPunch), kTargetPunchSeconds, kPunchVibrato, 1.f)
        .SetRealTime();
  }
  Haptic(scene, HapticKind::HeavyImpact);
  if (AudioManager* audio = AudioManager::Instance(scene))
    audio->PlayOneShotSFX(LANDING_SOUND, kLandingVolume);
  scene.Destroy(icon);
}

}  // namespace sj
