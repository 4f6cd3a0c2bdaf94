// Linking a boxer: the game's template links the body when it is built and the hub afterwards,
// so the second go must keep the body's links; gloves without arms stay off the body.
#include <gtest/gtest.h>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/boxers/boxer_wiring.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/physics/ragdoll.h"

namespace sj {
namespace {

// As the game's template does it: the body's ragdoll is linked first, the hub's pieces later.
void BuildLinkedInTwoGoes(SceneObject& hub) {
  SceneObject& head = hub.GetScene().CreateObject("Head", &hub.GetTransform());
  auto& ragdoll = hub.AddComponent<RagdollBehaviour>();
  LinkBoxer({.Ragdoll = &ragdoll,
             .Head = &head.GetTransform(),
             .HeadSlot = &head.AddComponent<PropSlot>()});
  LinkBoxer({.Boxer = &hub.AddComponent<BoxerBehaviour>(),
             .Movement = &hub.AddComponent<MovementBehaviour>(),
             .Gloves = &hub.AddComponent<GlovesController>(),
             .Ragdoll = &ragdoll,
             .Scaler = &hub.AddComponent<BoxerScalerBehaviour>()});
}

TEST(LinkBoxerTest, ALaterLinkingKeepsEarlierLinksAndBareGlovesStayOffTheBody) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  const ObjectTemplate boxerTemplate{"Boxer", BuildLinkedInTwoGoes};
  SceneObject& hub = scene.Instantiate(boxerTemplate);
  auto& ragdoll = *hub.GetComponent<RagdollBehaviour>();
  auto& boxer = *hub.GetComponent<BoxerBehaviour>();
  SceneObject& head = hub.GetTransform().Find("Head")->Object();

  EXPECT_EQ(ragdoll.Head, &head.GetTransform());
  EXPECT_EQ(ragdoll.HeadSlot.Get(), head.GetComponent<PropSlot>());
  EXPECT_EQ(hub.GetComponent<MovementBehaviour>()->Ragdoll.Get(), &ragdoll);
  EXPECT_EQ(boxer.RagdollBehaviour.Get(), &ragdoll);
  EXPECT_EQ(boxer.BoxerScalerBehaviour.Get(), hub.GetComponent<BoxerScalerBehaviour>());
  EXPECT_EQ(hub.GetComponent<BoxerScalerBehaviour>()->BoxerBehaviour.Get(), &boxer);
  EXPECT_EQ(boxer.GlovesController.Get(), hub.GetComponent<GlovesController>());
  EXPECT_EQ(hub.GetComponent<GlovesController>()->Ragdoll.Get(), nullptr)
      << "gloves without arm trackers never fly, so they stay off the body";
}

}  // namespace
}  // namespace sj
