#include "content/prefabs/perfect_closeup.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/prefabs/boxer_templates.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/player/player_perfect_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/virtual_camera.h"

namespace sj {
namespace {

// Close behind the right shoulder, a little above the head: the swelling right glove fills the
// near side of the picture and the target stands ahead of it.
constexpr glm::vec3 kCloseupOffset{1.4f, 2.8f, -4.2f};
constexpr float kCloseupPitchDegrees = 14.f;  // until the framing has a target to look at
constexpr float kCloseupFieldOfView = 44.f;

// Keeps the close-up behind the player's shoulder on the line from the player to its target and
// looking at the target, whichever way the pivot faces (in the slow motion it barely turns).
class PerfectCloseupFraming : public Component {
 public:
  Ref<ThirdPersonCameraBehaviour> Pivot;
  Ref<VirtualCamera> Camera;

  void OnAfterFrame() override {
    const ThirdPersonCameraBehaviour* pivot = Pivot.Get();
    VirtualCamera* camera = Camera.Get();
    Transform* target = pivot ? pivot->TargetTransform() : nullptr;
    const Transform* body = pivot ? pivot->AnimatedBody() : nullptr;
    if (!camera || !target || !body) return;
    glm::vec3 forward = target->Position() - body->Position();
    forward.y = 0.f;
    if (glm::dot(forward, forward) < 1e-6f) return;
    const glm::quat facing = LookRotation(glm::normalize(forward));
    GetTransform().SetPosition(body->Position() + facing * kCloseupOffset);
    if (camera->LookAt.Get() != &target->Object()) camera->SetLookAt(target);
  }
};

ThirdPersonCameraBehaviour* BuildCloseupRig(Scene& scene, const BoxerParts& parts) {
  ThirdPersonCameraBehaviour* follow = parts.CameraPivot;
  if (!follow) return nullptr;
  // Under the follow pivot, so it starts facing where the player already looks: in the
  // cinematic's slow motion the close-up's own turn toward the target barely moves.
  SceneObject& pivotObject = scene.CreateObject("Perfect Closeup Pivot", &follow->GetTransform());
  auto& pivot = pivotObject.AddComponent<ThirdPersonCameraBehaviour>();
  pivot.SetAnimatedBody(follow->AnimatedBody());
  pivot.IsBoxerAlive = follow->IsBoxerAlive;

  SceneObject& cameraObject =
      scene.CreateObject("Perfect Closeup Camera", &pivotObject.GetTransform());
  cameraObject.GetTransform().SetLocalPosition(kCloseupOffset);
  cameraObject.GetTransform().SetLocalRotation(
      glm::angleAxis(glm::radians(kCloseupPitchDegrees), glm::vec3(1.f, 0.f, 0.f)));
  auto& camera = cameraObject.AddComponent<VirtualCamera>();
  camera.Priority = kPerfectCloseupPriority;
  camera.Lens.FieldOfView = kCloseupFieldOfView;
  camera.BlendInTime = 0.f;  // a cut: a blend in game time would crawl in the slow motion
  camera.IgnoreTimeScale = true;
  auto& framing = cameraObject.AddComponent<PerfectCloseupFraming>();
  framing.Pivot = &pivot;
  framing.Camera = &camera;
  pivot.FollowCamera = &cameraObject;
  pivotObject.SetActive(false);
  return &pivot;
}

}  // namespace

ThirdPersonCameraBehaviour* GivePlayerPerfect(SceneObject& playerRoot, PlayerBehaviour& player) {
  Scene& scene = playerRoot.GetScene();
  // One batch, so the behaviour meets its player and rig already set when it is created.
  scene.BeginCreation();
  ThirdPersonCameraBehaviour* closeup = BuildCloseupRig(scene, FindBoxerParts(playerRoot));
  auto& perfect = player.Object().AddComponent<PlayerPerfectBehaviour>();
  perfect.PlayerBehaviour = &player;
  perfect.PerfectCloseupCamera = closeup;
  scene.EndCreation();
  return closeup;
}

}  // namespace sj
