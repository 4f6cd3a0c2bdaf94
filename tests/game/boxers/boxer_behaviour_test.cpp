// The boxer hub: what it tells its pieces when created, leaving its arena part's hierarchy, the
// part's start, completion and destruction, the head prop at death; and the size scaler.
#include "game/boxers/boxer_behaviour.h"

#include <gtest/gtest.h>

#include "boxer_test_support.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"

namespace sj {
namespace {

using testing_support::BoxerArena;
using testing_support::TestBoxer;

// Checks the boxer hub on a complete boxer from MakeBoxer, next to one TargetListPart. Two
// separate links tie a boxer to a part: being its child, which ends on the first frame, and
// Initialize, which subscribes the boxer to the part's start, completion and destruction events.
// The tests set up either or both, then raise the events by hand or destroy a part, and read the
// controller, health, scale and handler counts. Initialize has to come before the event that is to
// be heard.
class BoxerBehaviourTest : public BoxerArena {
 protected:
  BoxerBehaviourTest() {
    SceneObject& partObject = scene.CreateObject("Arena Part");
    partObject.GetTransform().SetPosition({0.f, 0.f, 1.f});
    part = &partObject.AddComponent<TargetListPart>();
  }
  TargetListPart* part = nullptr;
};

TEST_F(BoxerBehaviourTest, TheBoxerLeavesItsPartOnItsFirstFrameWhereItStands) {
  TestBoxer boxer = MakeBoxer({.Feet = {1.f, 0.f, 2.f}, .Parent = &part->GetTransform()});
  EXPECT_EQ(&boxer.Boxer->BoxerRoot(), boxer.Root);
  // A world position. The part stands at z = 1, so a boxer that left it but kept its local values
  // would jump by that much.
  const glm::vec3 placed = boxer.Root->GetTransform().Position();
  ASSERT_EQ(boxer.Root->GetTransform().Parent(), &part->GetTransform());
  Frame();
  EXPECT_EQ(boxer.Root->GetTransform().Parent(), nullptr);
  EXPECT_EQ(boxer.Root->GetTransform().Position(), placed);
  // Moving the old parent shows that nothing still ties the boxer to it.
  part->GetTransform().SetPosition({5.f, 0.f, 5.f});
  EXPECT_EQ(boxer.Root->GetTransform().Position(), placed);
}

TEST_F(BoxerBehaviourTest, TheDeathCameraHearsTheBoxerAndTheHeadPropFallsOff) {
  TestBoxer boxer = MakeBoxer();
  EXPECT_EQ(boxer.DeathCamera->GetBoxerBehaviour(), boxer.Boxer);
  SceneObject& hat = scene.CreateObject("Hat");
  Prop& prop = hat.AddComponent<Prop>();
  boxer.HeadSlot->SetProp(&prop);
  Frame();
  ASSERT_EQ(boxer.HeadSlot->CurrentProp(), &prop);
  // UpdateHealth takes a change, not a new value, so this lands exactly on zero. No frame follows:
  // the camera and the head slot react within the call.
  boxer.Health->UpdateHealth(-boxer.Health->CurrentHealth());
  EXPECT_TRUE(boxer.DeathCamera->HasHeardDeath());
  EXPECT_FALSE(boxer.HeadSlot->HasProp());
  EXPECT_FALSE(prop.IsHeld());
}

TEST_F(BoxerBehaviourTest, PartCompletionStopsTheBoxerForGood) {
  TestBoxer boxer = MakeBoxer({.Parent = &part->GetTransform()});
  boxer.Boxer->Initialize(part);
  EXPECT_EQ(boxer.Boxer->LevelPart(), part);
  Frame();
  // The boxer is set moving first, so that the stop below is a real change.
  boxer.Movement->SetDirection({0.f, 1.f});
  boxer.Movement->StartMoving();
  part->OnPartComplete.Raise();
  EXPECT_FALSE(boxer.Controller->IsMoving());
  EXPECT_EQ(boxer.Controller->GetMovementDirection(), glm::vec2(0.f));
  EXPECT_FALSE(boxer.Controller->Enabled());
}

TEST_F(BoxerBehaviourTest, ThePartsDestructionTakesTheBoxerAlong) {
  TestBoxer boxer = MakeBoxer({.Parent = &part->GetTransform()});
  boxer.Boxer->Initialize(part);
  Frame();  // the boxer has left the part's hierarchy
  const Ref<SceneObject> root(boxer.Root);
  // The boxer is no longer a child here, so the hierarchy cannot take it along; the part's
  // destruction event has to.
  scene.Destroy(part->Object());
  Frame();
  EXPECT_FALSE(root);
}

TEST_F(BoxerBehaviourTest, ADestroyedBoxerNoLongerHearsItsPart) {
  TestBoxer boxer = MakeBoxer();
  boxer.Boxer->Initialize(part);
  Frame();
  boxer.Boxer->DestroyBoxer();
  Frame();
  EXPECT_EQ(part->OnPartStart.HandlerCount(), 1u) << "only the part's own empty handler";
  EXPECT_EQ(part->OnPartComplete.HandlerCount(), 1u);
  EXPECT_EQ(part->OnPartDestroyed.HandlerCount(), 1u);
  // Raised once more after the boxer is gone: a handler left behind would run on a destroyed
  // object.
  part->OnPartStart.Raise();
  part->OnPartComplete.Raise();
}

TEST_F(BoxerBehaviourTest, ASecondInitializeMovesTheBoxerToTheNewPart) {
  TestBoxer boxer = MakeBoxer();
  boxer.Boxer->Initialize(part);
  auto& other = scene.CreateObject("Other Part").AddComponent<TargetListPart>();
  boxer.Boxer->Initialize(&other);
  // Back to the part's own handler: the second Initialize dropped the first subscription before
  // the boxer turned to the other part.
  EXPECT_EQ(part->OnPartComplete.HandlerCount(), 1u);
  other.OnPartComplete.Raise();
  EXPECT_FALSE(boxer.Controller->Enabled());
}

TEST_F(BoxerBehaviourTest, ABoxerWithoutAScalerStartsAtItsOwnSize) {
  TestBoxer boxer = MakeBoxer();
  boxer.Boxer->Initialize(part);
  Frame();
  part->OnPartStart.Raise();
  EXPECT_EQ(boxer.Boxer->GetTransform().LocalScale(), glm::vec3(1.f));
  EXPECT_EQ(boxer.Health->MaxHealth(), BoxerHealthBehaviour::DEFAULT_MAX_HEALTH);
}

// Adds a scaler with a different factor for each thing it touches, so that a mixed-up factor shows
// in the result: 1.8 for size, 2 for health and a further 1.5 for the gloves.
class BoxerScalerTest : public BoxerBehaviourTest {
 protected:
  BoxerScalerTest() {
    boxer = MakeBoxer({.WithScaler = true});
    scaler = boxer.Boxer->BoxerScalerBehaviour.Get();
    scaler->Scale = 1.8f;
    scaler->HealthScale = 2.f;
    scaler->AditionalGlovesScaleMultiplier = 1.5f;
    boxer.Health->SetMaxHealth(100.f);
    // The gloves are made at Initialize; these stand in for them afterwards.
    boxer.Boxer->Initialize(part);
    // Each glove starts at half size, which shows that the scaler multiplies the existing scale
    // and does not replace it.
    for (const char* side : {"Left", "Right"}) {
      SceneObject& glove = scene.CreateObject(std::string(side) + " Glove");
      glove.GetTransform().SetLocalScale(glm::vec3(0.5f));
      auto& launcher = glove.AddComponent<GloveLauncherBehaviour>();
      (side[0] == 'L' ? boxer.Gloves->LeftGloveLauncher : boxer.Gloves->RightGloveLauncher) =
          &launcher;
    }
    crown = &scene.CreateObject("Crown");
    crown->GetTransform().SetLocalScale({1.f, 2.f, 1.f});
    // An object outside the boxer's own hierarchy is scaled only because it is on this list.
    scaler->ThingsToScale.emplace_back(crown);
    Frame();
  }
  TestBoxer boxer;
  BoxerScalerBehaviour* scaler = nullptr;
  SceneObject* crown = nullptr;
};

TEST_F(BoxerScalerTest, ThePartStartMakesABigBoxerOnce) {
  const float chestHeight = boxer.Chest->GetTransform().Position().y;
  part->OnPartStart.Raise();
  EXPECT_EQ(boxer.Boxer->GetTransform().LocalScale(), glm::vec3(1.8f));
  // The capsule's scale in the world is 1.8 and not 1.8 * 1.8 = 3.24, so it is not scaled once by
  // itself and again through a parent.
  EXPECT_NEAR(boxer.Controller->GetMover()->Capsule()->GetTransform().LossyScale().y, 1.8f, 1e-5f);
  for (auto* launcher :
       {boxer.Gloves->LeftGloveLauncher.Get(), boxer.Gloves->RightGloveLauncher.Get()})
    EXPECT_NEAR(launcher->GetTransform().LocalScale().x, 0.5f * 1.8f * 1.5f, 1e-5f);
  // The crown's uneven shape is kept: its height goes from 2 to 2 * 1.8 = 3.6.
  EXPECT_NEAR(crown->GetTransform().LocalScale().y, 3.6f, 1e-5f);
  EXPECT_EQ(boxer.Health->MaxHealth(), 200.f);
  // The current health is filled up to the new maximum of 100 * 2, not left at 100.
  EXPECT_EQ(boxer.Health->CurrentHealth(), 200.f);

  // The ragdoll follows at its new size: the chest rides on its scaled bone.
  Frames(30);
  // The chest is moved by the physics and not set directly, hence the frames before this and the
  // wide tolerance.
  EXPECT_NEAR(boxer.Chest->GetTransform().Position().y, chestHeight * 1.8f, 0.08f);
}

}  // namespace
}  // namespace sj
