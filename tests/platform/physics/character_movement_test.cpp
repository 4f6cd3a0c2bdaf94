// The character mover under a small walking controller: it stands and stays grounded on a floor,
// walks at the speed it is given, keeps to the floor down a small step, falls off an edge, can
// switch its collider off, and rescales its capsule.
#include "platform/physics/character_movement.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace sj {
namespace {

// The least controller a game would write: input -> horizontal velocity, own gravity off the
// ground, the extended sensor while grounded, land events.
struct Walker : CharacterControllerBase {
  CharacterMover* mover = nullptr;
  ICharacterInput* input = nullptr;
  float speed = 4.f;
  float gravity = 10.f;
  float verticalSpeed = 0;
  bool grounded = false;
  glm::vec3 lastVelocity{0.f};
  std::vector<bool> groundedLog;

  void OnCreated() override {
    mover = GetComponent<CharacterMover>();
    input = GetComponent<ICharacterInput>();
  }
  void OnPhysicsStep() override {
    mover->CheckForGround();
    const bool nowGrounded = mover->IsGrounded();
    if (nowGrounded && !grounded && OnLand.HandlerCount() > 0) OnLand.Raise(lastVelocity);
    grounded = nowGrounded;
    groundedLog.push_back(grounded);
    glm::vec3 v(0.f);
    if (input) {
      const glm::vec2 move = input->GetMovementInput();
      v = (GetTransform().Right() * move.x + GetTransform().Forward() * move.y) * speed;
    }
    if (!grounded)
      verticalSpeed -= gravity * GetTime().DeltaTime();
    else if (verticalSpeed <= 0)
      verticalSpeed = 0;
    v.y += verticalSpeed;
    lastVelocity = v;
    mover->SetExtendedSensorRange(grounded);
    mover->SetVelocity(v);
  }
  glm::vec3 GetVelocity() const override { return lastVelocity; }
  glm::vec3 GetMovementVelocity() const override { return lastVelocity; }
  bool IsGrounded() const override { return grounded; }
};

class CharacterMovementTest : public ::testing::Test {
 protected:
  CharacterMovementTest() : world(scene.AddModule<PhysicsWorld>(scene)) {}

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) scene.RunFrame(scene.GetTime().FixedDeltaTime());
  }
  // A floor box whose top is at `top`, spanning x in [x0, x1] and z in [-10, 10].
  SceneObject& Floor(float x0, float x1, float top = 0) {
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(scene.Layers().NameToLayer("Floor"));
    floor.GetTransform().SetPosition({(x0 + x1) * 0.5f, top - 0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({x1 - x0, 1, 20});
    return floor;
  }
  // A character with its feet at `feet` (origin at the feet: 2 m tall, 0.8 m thick).
  SceneObject& Character(glm::vec3 feet) {
    SceneObject& c = scene.CreateObject("Character");
    c.SetLayer(scene.Layers().NameToLayer("Player"));
    c.GetTransform().SetPosition(feet);
    auto& mover = c.AddComponent<CharacterMover>();
    mover.SetColliderThickness(0.8f);
    input = &c.AddComponent<ScriptedCharacterInput>();
    walker = &c.AddComponent<Walker>();
    return c;
  }

  Scene scene;
  PhysicsWorld& world;
  ScriptedCharacterInput* input = nullptr;
  Walker* walker = nullptr;
};

TEST_F(CharacterMovementTest, StandsGroundedOnTheFloorWithoutTouchingIt) {
  Floor(-10, 10);
  SceneObject& c = Character({0, 0, 0});
  Step(100);
  EXPECT_TRUE(walker->IsGrounded());
  for (std::size_t i = 1; i < walker->groundedLog.size(); ++i) EXPECT_TRUE(walker->groundedLog[i]);
  EXPECT_NEAR(c.GetTransform().Position().y, 0.f, 0.005f);
  EXPECT_EQ(c.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
  CharacterMover& mover = *c.GetComponent<CharacterMover>();
  EXPECT_EQ(mover.GetGroundCollider()->Name(), "Floor");
  EXPECT_NEAR(mover.GetGroundNormal().y, 1.f, 1e-3f);
}

TEST_F(CharacterMovementTest, WalksAtItsSpeedAndStaysGrounded) {
  Floor(-10, 10);
  SceneObject& c = Character({-5, 0, 0});
  Step(10);
  input->SetMovementDirection({1, 0});  // sideways: +x
  Step(50);                             // one second at 4 m/s
  const glm::vec3 p = c.GetTransform().Position();
  EXPECT_NEAR(p.x, -1.f, 0.1f);
  EXPECT_NEAR(p.y, 0.f, 0.01f);
  EXPECT_NEAR(p.z, 0.f, 1e-3f);
  EXPECT_TRUE(walker->IsGrounded());
  EXPECT_NEAR(c.GetComponent<CharacterMover>()->GetVelocity().x, 4.f, 0.01f);
}

TEST_F(CharacterMovementTest, ExtendedSensorKeepsItOnTheFloorDownASmallStep) {
  Floor(-10, 0, 0.3f);  // a 0.3 m step down at x = 0
  Floor(0, 10, 0);
  SceneObject& c = Character({-2, 0.3f, 0});
  Step(10);
  input->SetMovementDirection({1, 0});
  Step(50);
  EXPECT_GT(c.GetTransform().Position().x, 1.f);
  EXPECT_NEAR(c.GetTransform().Position().y, 0.f, 0.01f);
  for (std::size_t i = 1; i < walker->groundedLog.size(); ++i)
    EXPECT_TRUE(walker->groundedLog[i]) << "step " << i;
}

TEST_F(CharacterMovementTest, FallsOffAnEdgeAndLandsBelow) {
  Floor(-10, 0, 0);
  Floor(-10, 10, -5);  // a lower floor to land on
  SceneObject& c = Character({-1, 0, 0});
  Step(10);
  int landings = 0;
  walker->OnLand.Subscribe([&](glm::vec3 velocity) {
    ++landings;
    EXPECT_LT(velocity.y, -5.f);
  });
  input->SetMovementDirection({1, 0});
  Step(25);  // over the edge
  EXPECT_FALSE(walker->IsGrounded());
  EXPECT_LT(c.GetTransform().Position().y, -0.1f);
  input->SetMovementDirection({0, 0});
  Step(100);
  EXPECT_EQ(landings, 1);
  EXPECT_TRUE(walker->IsGrounded());
  EXPECT_NEAR(c.GetTransform().Position().y, -5.f, 0.02f);
}

TEST_F(CharacterMovementTest, WallsStopItAndSwitchedOffColliderPassesThrough) {
  Floor(-10, 10);
  SceneObject& wall = scene.CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 1, 0});
  wall.AddComponent<BoxCollider>().SetSize({0.5f, 2, 20});
  SceneObject& c = Character({-2, 0, 0});
  Step(10);
  input->SetMovementDirection({1, 0});
  Step(50);
  EXPECT_NEAR(c.GetTransform().Position().x, -0.25f - 0.4f, 0.05f);  // radius 0.4 against it
  c.GetComponent<CharacterMover>()->SetColliderEnabled(false);
  EXPECT_FALSE(c.GetComponent<CharacterMover>()->IsColliderEnabled());
  Step(50);
  EXPECT_GT(c.GetTransform().Position().x, 1.f);
  EXPECT_NEAR(c.GetTransform().Position().y, 0.f, 0.01f);  // the sensor still holds it up
}

TEST_F(CharacterMovementTest, RecalculatedDimensionsFollowTheScale) {
  Floor(-10, 10);
  SceneObject& c = Character({0, 0, 0});
  CharacterMover& mover = *c.GetComponent<CharacterMover>();
  Step(10);
  c.GetTransform().SetLocalScale(glm::vec3(2.f));
  mover.RecalculateColliderDimensions();
  Step(30);
  EXPECT_TRUE(walker->IsGrounded());
  EXPECT_NEAR(c.GetTransform().Position().y, 0.f, 0.01f);
  // The capsule is twice as tall: its top is at 4 m, not 2 m.
  auto hit = world.Raycast({0, 4.5f, 0}, {0, -1, 0}, 1.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider, mover.Capsule());
}

TEST_F(CharacterMovementTest, ScriptedInputAndControllerBaseAnswer) {
  SceneObject& c = scene.CreateObject("C");
  auto& scripted = c.AddComponent<ScriptedCharacterInput>();
  scripted.SetMovementDirection({0.5f, -1});
  ICharacterInput* found = c.GetComponent<ICharacterInput>();
  ASSERT_EQ(found, &scripted);
  EXPECT_EQ(found->GetMovementInput(), glm::vec2(0.5f, -1));
  EXPECT_FALSE(found->IsJumpKeyPressed());
  scripted.SetJumpKeyPressed(true);
  EXPECT_TRUE(found->IsJumpKeyPressed());
}

}  // namespace
}  // namespace sj
