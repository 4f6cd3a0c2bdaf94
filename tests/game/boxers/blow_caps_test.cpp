// What a blow may do to a boxer: push it along the floor, never up, no faster than the knock-back
// cap, and, once the boxer is down or dead, throw its ragdoll no faster nor higher than the
// ragdoll holder's caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "boxer_test_support.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

using testing_support::BoxerArena;
using testing_support::TestBoxer;
using testing_support::TestPunchSource;

constexpr float kGravity = 9.81f;
constexpr float kPhysicsStep = 0.02f;

struct PushCase {
  const char* name;
  glm::vec3 travel;  // the glove's way
  float multiplier;
  float firstStepSpeed;  // after the push's first tenth is lost
};

class BlowPushTest : public BoxerArena, public testing::WithParamInterface<PushCase> {};

TEST_P(BlowPushTest, ABlowPushesAlongTheFloorAtMostAtTheCap) {
  const PushCase& c = GetParam();
  TestBoxer boxer = MakeBoxer();
  boxer.Movement->SetKnockbackMultiplier(c.multiplier);
  Frame();
  TestPunchSource& glove = MakeSource("Gloves", {0.f, kChestHeight, -1.f});
  glove.TravelDirection = c.travel;
  Touch(boxer, glove, 0.f);
  const long long before = scene.GetTime().PhysicsStepCount();
  while (scene.GetTime().PhysicsStepCount() == before) Frame();  // exactly one step
  const glm::vec3 velocity = boxer.Controller->GetVelocity();
  EXPECT_NEAR(velocity.y, 0.f, 1e-4f) << "no lift";
  EXPECT_NEAR(velocity.x, 0.f, 1e-4f);
  EXPECT_NEAR(velocity.z, c.firstStepSpeed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Blows, BlowPushTest,
    testing::Values(PushCase{"Level", {0.f, 0.f, 1.f}, 1.f, 8.1f},
                    PushCase{"SteeplyDown", {0.f, -3.f, 1.f}, 1.f, 8.1f},
                    PushCase{"SteeplyUp", {0.f, 3.f, 1.f}, 0.5f, 4.05f},
                    PushCase{"AHugeMultiplierIsCapped", {0.f, 0.f, 2.f}, 20.f, 8.1f}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Down { KnockedDown, Dead };

struct ThrowCase {
  const char* name;
  Down down;
};

class BlowThrowTest : public BoxerArena, public testing::WithParamInterface<ThrowCase> {};

// A glove driven deep into a limb can leave the solver a push like this one.
TEST_P(BlowThrowTest, ABlowNeverThrowsARagdollAboveTheCaps) {
  TestBoxer boxer = MakeBoxer();
  boxer.Balance->CanGetUp = false;
  Frame();
  if (GetParam().down == Down::KnockedDown)
    boxer.Balance->Unpin();
  else
    boxer.Health->UpdateHealth(-boxer.Health->MaxHealth());
  Frames(5);
  RigidBody* chest = boxer.Chest->Body();
  ASSERT_NE(chest, nullptr);
  const float startHeight = chest->Position().y;
  chest->SetVelocity({20.f, 30.f, 10.f});
  float highest = startHeight;
  float fastest = 0.f;
  const long long before = scene.GetTime().PhysicsStepCount();
  for (int i = 0; i < 60; ++i) {
    Frame();
    highest = std::max(highest, chest->Position().y);
    // Read once a step has run: the caps apply before each step.
    if (scene.GetTime().PhysicsStepCount() > before)
      fastest = std::max(fastest, glm::length(chest->Velocity()));
  }
  const float rise = RagdollBehaviour::BLOW_MAX_RISE_SPEED;
  EXPECT_LE(highest - startHeight, rise * rise / (2.f * kGravity) + 0.05f);
  EXPECT_LE(fastest, RagdollBehaviour::BLOW_MAX_PART_SPEED + kGravity * kPhysicsStep + 0.05f);
}

INSTANTIATE_TEST_SUITE_P(States, BlowThrowTest,
                         testing::Values(ThrowCase{"KnockedDown", Down::KnockedDown},
                                         ThrowCase{"Dead", Down::Dead}),
                         [](const auto& info) { return std::string(info.param.name); });

class BlowCapsTest : public BoxerArena {};

TEST_F(BlowCapsTest, AStandingBoxerKeepsItsPuppetsOwnCapsAndGetsThemBackAfterAFall) {
  TestBoxer boxer = MakeBoxer();
  const float partSpeed = boxer.Puppet->MaxPartSpeed;
  const float riseSpeed = boxer.Puppet->MaxRiseSpeed;
  ASSERT_GT(partSpeed, RagdollBehaviour::BLOW_MAX_PART_SPEED) << "the default puppet is faster";
  Frames(5);
  EXPECT_EQ(boxer.Puppet->MaxPartSpeed, partSpeed);
  boxer.Balance->Unpin();
  Frames(5);
  EXPECT_EQ(boxer.Puppet->MaxPartSpeed, RagdollBehaviour::BLOW_MAX_PART_SPEED);
  EXPECT_EQ(boxer.Puppet->MaxRiseSpeed, RagdollBehaviour::BLOW_MAX_RISE_SPEED);
  boxer.Balance->Resurrect();
  Frames(5);
  EXPECT_EQ(boxer.Puppet->MaxPartSpeed, partSpeed);
  EXPECT_EQ(boxer.Puppet->MaxRiseSpeed, riseSpeed);
}

}  // namespace
}  // namespace sj
