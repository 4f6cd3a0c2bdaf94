// The glove's flight model: a body steered along a spline under a force that grows the speed
// with the time of flight, leaving the curve along its end and stopping at its beginning.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "game/boxers/spline_force_movement_behaviour.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"

namespace sj {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A spline through the given points and a weightless glove body at its start. Frames are one
// physics step long, so each frame runs exactly one step.
struct Flight {
  explicit Flight(const std::vector<glm::vec3>& points, float step = 0.02f) : step(step) {
    scene.GetTime().SetFixedDeltaTime(step);
    PhysicsWorld::Of(scene);
    SceneObject& curve = scene.CreateObject("Arm Spline");
    for (const glm::vec3& p : points)
      scene.CreateObject("Point", &curve.GetTransform()).GetTransform().SetLocalPosition(p);
    spline = &curve.AddComponent<Spline>();

    glove = &scene.CreateObject("Glove");
    glove->GetTransform().SetPosition(points.front());
    glove->AddComponent<SphereCollider>().SetRadius(0.2f);
    body = &glove->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    mover = &glove->AddComponent<SplineForceMovementBehaviour>();
    mover->Spline = Ref<Spline>(spline);
    mover->OnBeginningReached.Subscribe([this] { ++beginnings; });
    mover->OnEndReached.Subscribe([this] { ++ends; });
    Frames(1);  // the body enters the world
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(step);
  }
  Transform& Glove() { return glove->GetTransform(); }

  float step;
  Scene scene;
  Spline* spline = nullptr;
  SceneObject* glove = nullptr;
  RigidBody* body = nullptr;
  SplineForceMovementBehaviour* mover = nullptr;
  int beginnings = 0;
  int ends = 0;
};

const std::vector<glm::vec3> kStraight = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
const std::vector<glm::vec3> kHook = {{0, 0, 0}, {3, 0, 5}, {0, 0, 10}};

TEST(SplineForceMovementTest, EachStepAddsForceTimesFlightTimeWhateverTheStepLength) {
  for (const float step : {0.02f, 0.05f, 0.1f}) {
    SCOPED_TRACE(step);
    Flight flight(kStraight, step);
    SplineForceMovementBehaviour& mover = *flight.mover;
    mover.StartMoving(1.f);
    for (const float at : {0.1f, 0.2f}) {
      float before = mover.GetVelocity();
      while (mover.GetTimeSinceMovementStarted() < at - 1e-4f) {
        before = mover.GetVelocity();
        flight.Frames(1);
      }
      EXPECT_NEAR(mover.GetVelocity() - before, 10.f * at, 1e-3f);
    }
    // The body flies at that speed toward the look-ahead point.
    EXPECT_NEAR(glm::length(flight.body->Velocity()), mover.GetVelocity(), 1e-3f);
  }
}

TEST(SplineForceMovementTest, LeavesTheCurveAlongItsEndTangentWithoutAnEndEvent) {
  Flight flight(kHook);
  flight.mover->Force = 0.f;
  flight.mover->StartMoving(5.f);
  flight.Frames(50);
  EXPECT_GT(flight.Glove().Position().x, 0.5f);  // it followed the hook outward
  flight.Frames(100);

  const glm::vec3 tangent = flight.spline->TangentWorld(1.f);
  ExpectNear(flight.mover->GetTravelDirection(), tangent);
  ExpectNear(flight.body->Velocity(), tangent * 5.f);
  ExpectNear(flight.Glove().Forward(), tangent);
  EXPECT_GT(glm::dot(flight.Glove().Position() - flight.spline->PositionWorld(1.f), tangent), 2.f);
  EXPECT_EQ(flight.ends, 0);
  EXPECT_EQ(flight.beginnings, 0);
}

TEST(SplineForceMovementTest, PulledBackItStopsAtTheBeginningEveryStepUntilStopped) {
  Flight flight(kStraight);
  SplineForceMovementBehaviour& mover = *flight.mover;
  mover.SetRotationOffset({0, 90, 0});
  mover.Force = 0.f;
  mover.StartMoving(8.f);
  flight.Frames(50);  // one second out
  EXPECT_NEAR(flight.Glove().Position().z, 8.f, 0.2f);
  ExpectNear(flight.Glove().Forward(), {1, 0, 0});  // faces its travel, turned by the offset

  mover.Return();
  mover.Force = -2.f;
  flight.Frames(5);
  ASSERT_LT(mover.GetVelocity(), 0.f);
  EXPECT_LT(flight.body->Velocity().z, 0.f);
  ExpectNear(flight.Glove().Forward(), {1, 0, 0});  // still facing outward on the way back
  EXPECT_EQ(flight.beginnings, 0);

  while (flight.beginnings == 0 && flight.scene.GetTime().FrameCount() < 500) flight.Frames(1);
  ASSERT_EQ(flight.beginnings, 1);
  EXPECT_LE(mover.GetCurrentSplineDistance(), 5.f + 0.3f);  // within the look-ahead of the start
  const glm::vec3 stoppedAt = flight.Glove().Position();
  flight.Frames(10);
  EXPECT_EQ(flight.beginnings, 11);
  ExpectNear(flight.body->Velocity(), {0, 0, 0});
  ExpectNear(flight.Glove().Position(), stoppedAt);
  EXPECT_TRUE(mover.IsMoving());

  mover.StopMoving();
  flight.Frames(10);
  EXPECT_EQ(flight.beginnings, 11);
  EXPECT_FALSE(mover.IsMoving());
  EXPECT_EQ(flight.ends, 0);
}

TEST(SplineForceMovementTest, WithoutABodyNothingMovesUntilOneIsThere) {
  Scene scene;
  SceneObject& curve = scene.CreateObject("Arm Spline");
  for (float z : {0.f, 5.f, 10.f})
    scene.CreateObject("Point", &curve.GetTransform()).GetTransform().SetLocalPosition({0, 0, z});
  SceneObject& glove = scene.CreateObject("Glove");
  auto& mover = glove.AddComponent<SplineForceMovementBehaviour>();
  mover.Spline = Ref<Spline>(&curve.AddComponent<Spline>());
  mover.StartMoving(3.f);
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.02f);
  EXPECT_EQ(mover.GetVelocity(), 3.f);  // the step did nothing at all
  EXPECT_EQ(glove.GetTransform().Position(), glm::vec3(0.f));

  glove.AddComponent<SphereCollider>();
  glove.AddComponent<RigidBody>().SetUseGravity(false);
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.02f);
  EXPECT_GT(mover.GetVelocity(), 3.f);
  EXPECT_GT(glove.GetTransform().Position().z, 0.5f);
}

}  // namespace
}  // namespace sj
