#include "game/boxers/boxer_scaler_behaviour.h"

#include <vector>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

// Bodies take their shapes' sizes and their joints' anchors from the scale when they are made,
// so a scaled ragdoll is remade at its new size; the mover is left to its own recalculation.
void RemakeRagdollAtScale(RagdollBehaviour* ragdoll) {
  PuppetController* puppet = ragdoll ? ragdoll->RagdollController.Get() : nullptr;
  if (!puppet) return;
  SceneObject& puppetObject = puppet->Object();
  for (Collider* collider : puppetObject.GetComponentsInChildren<Collider>(true))
    collider->RefreshShape();
  // The puppet goes onto the scaled pose first, so the joints' rest pose is the standing one.
  puppet->TeleportToTarget();
  for (Joint* joint : puppetObject.GetComponentsInChildren<Joint>(true)) joint->Refresh();
}

// A launcher worn in a hand under the scaled body inherits the body's scale already; scaling it
// by the whole multiplier again would grow the glove twice (3.2x for a 1.8 boxer).
void ScaleLauncher(GloveLauncherBehaviour* launcher, const Transform& scaledBody, float scale,
                   float additional) {
  if (!launcher) return;
  Transform& t = launcher->GetTransform();
  const float own = t.IsChildOf(scaledBody) ? additional : scale * additional;
  t.SetLocalScale(t.LocalScale() * own);
  launcher->SetSplineScaleXMultiplier(scale * additional);
}

}  // namespace

void BoxerScalerBehaviour::ApplyScale() {
  ::sj::BoxerBehaviour* boxer = BoxerBehaviour.Get();
  if (!boxer) return;
  boxer->GetTransform().SetLocalScale(glm::vec3(Scale));
  RemakeRagdollAtScale(boxer->RagdollBehaviour.Get());

  const MovementBehaviour* movement = boxer->MovementBehaviour.Get();
  const MovementController* controller = movement ? movement->GetMovementController() : nullptr;
  if (CharacterMover* mover = controller ? controller->GetMover() : nullptr)
    mover->RecalculateColliderDimensions();

  if (const GlovesController* gloves = boxer->GlovesController.Get()) {
    const Transform& body = boxer->GetTransform();
    ScaleLauncher(gloves->LeftGloveLauncher.Get(), body, Scale, AditionalGlovesScaleMultiplier);
    ScaleLauncher(gloves->RightGloveLauncher.Get(), body, Scale, AditionalGlovesScaleMultiplier);
  }

  for (const Ref<SceneObject>& thing : ThingsToScale)
    if (SceneObject* object = thing.Get())
      object->GetTransform().SetLocalScale(object->GetTransform().LocalScale() * Scale);

  if (BoxerHealthBehaviour* health = boxer->BoxerHealthBehaviour.Get())
    health->SetMaxHealthModifier(HealthScale);
}

}  // namespace sj
