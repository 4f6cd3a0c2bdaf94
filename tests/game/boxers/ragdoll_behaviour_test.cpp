// The ragdoll holder: the moved transform is the animator's, taken when the holder is created.
#include <gtest/gtest.h>

#include "game/boxers/ragdoll_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

TEST(RagdollBehaviourTest, TransformToMoveIsTheAnimatorsTransformAtCreation) {
  Scene scene;
  ObjectTemplate boxer{"Boxer", [](SceneObject& root) {
                         SceneObject& body = root.GetScene().CreateObject("Body", &root.GetTransform());
                         auto& ragdoll = root.AddComponent<RagdollBehaviour>();
                         ragdoll.BodyAnimator = &body.AddComponent<Animator>();
                       }};
  SceneObject& root = scene.Instantiate(boxer);
  auto* ragdoll = root.GetComponent<RagdollBehaviour>();
  ASSERT_NE(ragdoll, nullptr);
  Transform* body = root.GetTransform().Find("Body");
  EXPECT_EQ(ragdoll->TransformToMove(), body);

  // Set once: a later animator does not change it.
  SceneObject& other = scene.CreateObject("Other");
  ragdoll->BodyAnimator = &other.AddComponent<Animator>();
  EXPECT_EQ(ragdoll->TransformToMove(), body);

  SceneObject& bare = scene.CreateObject("Bare");
  EXPECT_EQ(bare.AddComponent<RagdollBehaviour>().TransformToMove(), nullptr);
}

}  // namespace
}  // namespace sj
