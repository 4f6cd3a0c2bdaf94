// The game's camera pieces: the third-person pivot, the three-strength shake, the projection
// camera, and the small follow, anchor, look-at and death-camera components.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "game/boxers/anchor_to_object_behaviour.h"
#include "game/feedback/camera_impulse_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_target.h"
#include "game/camera/death_camera_behaviour.h"
#include "game/camera/look_at_camera_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "platform/render/camera_impulse_source.h"
#include "platform/render/camera_rig.h"
#include "platform/render/camera_shake_signal.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// Checks the camera components by placing objects in a scene, running frames and comparing the
// poses, impulses or subscriptions that result. Most tests build a scene of their own, so no state
// passes between them, and components are reached through raw pointers or references that stay
// good only while that scene keeps the object. Wiring comes first, then a frame, then the check.
// Where an object is destroyed, a frame is run before its absence is tested. Vectors are compared
// axis by axis within a small tolerance.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Yaw is measured from +Z toward +X: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. Pitch
// drops out, since the height of the forward vector is not read.
float YawDegrees(const Transform& t) {
  const glm::vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// --- Third-person pivot --------------------------------------------------------------------------

// A pivot on an animated body at the origin, facing +Z, with its target off to the right.
struct PivotRig {
  // The target is created but not handed to the pivot, so each test decides whether there is one.
  // It lies at yaw 90 from the body. The callback captures this rig's address, so a rig must stay
  // where it was built and not be copied or moved.
  PivotRig() {
    body = &scene.CreateObject("Animated Body").GetTransform();
    target = &scene.CreateObject("Target").GetTransform();
    target->SetPosition({10, 0, 0});
    pivot = &scene.CreateObject("Pivot").AddComponent<ThirdPersonCameraBehaviour>();
    pivot->SetAnimatedBody(body);
    pivot->IsBoxerAlive = [this] { return alive; };
  }
  Transform& Pivot() { return pivot->GetTransform(); }
  void Frames(int count, float dt = 1.f / 60.f) {
    for (int i = 0; i < count; ++i) scene.RunFrame(dt);
  }

  Scene scene;
  Transform* body = nullptr;
  Transform* target = nullptr;
  ThirdPersonCameraBehaviour* pivot = nullptr;
  // Read through the callback at each query, so a test can change it after the rig is built.
  bool alive = true;
};

// A new rig for each measurement makes every turn start from yaw 0, which lets results for
// different frame lengths be compared directly.
float YawAfter(float dt, int frames) {
  PivotRig rig;
  rig.pivot->SetTarget(rig.target);
  rig.Frames(frames, dt);
  return YawDegrees(rig.Pivot());
}

TEST(ThirdPersonCameraTest, TurnsByFrameTimeSoThirtyFramesPerSecondTurnTwiceAsFarPerFrame) {
  const float at60 = YawAfter(1.f / 60.f, 1);
  const float at30 = YawAfter(1.f / 30.f, 1);
  EXPECT_GT(at60, 0.f);  // toward the target on the right
  // A turn of fixed size per frame would give a ratio of 1 here; scaling by frame time gives about
  // 2.
  EXPECT_NEAR(at30 / at60, 2.f, 0.05f);
  // Over the same second both rates turn about as far.
  EXPECT_NEAR(YawAfter(1.f / 30.f, 30), YawAfter(1.f / 60.f, 60), 0.03f * YawAfter(1.f / 60.f, 60));
}

TEST(ThirdPersonCameraTest, RidesOnTheAnimatedBodyAndStaysLevel) {
  PivotRig rig;
  rig.pivot->SetTarget(rig.target);
  // Raising the body puts the target 0.8 below the pivot. Looking straight at it from here would
  // give a forward height of about -0.8 / 9.25 = -0.09, well outside the tolerance below, so the
  // check does prove that pitch is left out.
  rig.body->SetPosition({1, 0.8f, 2});
  rig.Frames(120);
  ExpectNear(rig.Pivot().Position(), {1, 0.8f, 2});
  EXPECT_NEAR(rig.Pivot().Forward().y, 0.f, 1e-3f);
  EXPECT_GT(YawDegrees(rig.Pivot()), 20.f);
}

TEST(ThirdPersonCameraTest, StaysPutWithoutTargetOrWhenTheBoxerIsDead) {
  // Each pass has exactly one reason to stand still: the first has a living boxer and no target,
  // the second a target and a dead boxer. Either condition alone must therefore be enough.
  for (const bool withTarget : {false, true}) {
    SCOPED_TRACE(withTarget ? "dead boxer" : "no target");
    PivotRig rig;
    if (withTarget) rig.pivot->SetTarget(rig.target);
    rig.alive = !withTarget;
    // Placed away from both the origin and the body's new position, so following the body at all
    // would show.
    rig.Pivot().SetPosition({0, 2, 0});
    rig.body->SetPosition({5, 0, 5});  // the boxer walks off; the pivot does not follow
    rig.Frames(30);
    ExpectNear(rig.Pivot().Position(), {0, 2, 0});
    ExpectNear(rig.Pivot().Forward(), {0, 0, 1});
  }
}

// --- Shakes
// ----------------------------------------------------------------------------------------

class CameraImpulseControllerTest : public ::testing::Test {
 protected:
  // The controller is given both its source and its signals here, so tests can ask for an impulse
  // at once.
  CameraImpulseControllerTest() {
    source = &scene.CreateObject("Impulse Source").AddComponent<CameraImpulseSource>();
    controller.SetImpulseSource(source);
    controller.LoadStandardSignals(scene.GetLog());
  }
  // The signal now set on the source's definition, which the controller swaps before it shakes. It
  // shows the choice even apart from the list of impulses.
  const CameraShakeSignal* Raw() const { return source->Definition.RawSignal.get(); }
  // Refers to the rig's own list rather than a copy, so later impulses show up in it. Calling
  // back() on it needs at least one impulse.
  const std::vector<CameraRig::Impulse>& Impulses() { return CameraRig::Of(scene).Impulses(); }

  // Declared before the controller, so it is destroyed after it.
  Scene scene;
  CameraImpulseSource* source = nullptr;
  CameraImpulseController controller;
};

TEST_F(CameraImpulseControllerTest, EachStrengthShakesWithItsOwnSignal) {
  EXPECT_EQ(controller.LightSignal()->Name, "Light");
  EXPECT_EQ(controller.MediumSignal()->Name, "Medium");
  EXPECT_EQ(controller.HeavySignal()->Name, "Heavy");
  const struct {
    ImpulseType type;
    const CameraShakeSignal* signal;
  } cases[] = {{ImpulseType::Medium, controller.MediumSignal()},
               {ImpulseType::Light, controller.LightSignal()},
               {ImpulseType::Heavy, controller.HeavySignal()}};
  // Neighbouring cases use different signals, so one left over from the previous call would fail.
  // No frame runs in between, and the final count covers all three calls.
  for (const auto& c : cases) {
    controller.GenerateImpulse(c.type);
    EXPECT_EQ(Raw(), c.signal);
    EXPECT_EQ(Impulses().back().Signal.get(), c.signal);
  }
  EXPECT_EQ(Impulses().size(), 3u);
}

TEST_F(CameraImpulseControllerTest, AnUnknownStrengthShakesWithTheLastSignal) {
  controller.GenerateImpulse(ImpulseType::Heavy);
  // The values 7 and -1 lie on either side of the named strengths. Heavy is played before the
  // first and Light before the second, which tells "keep the previous signal" apart from a fixed
  // default: a fallback to Heavy would pass here but fail in the second half.
  controller.GenerateImpulse(static_cast<ImpulseType>(7));
  ASSERT_EQ(Impulses().size(), 2u);
  EXPECT_EQ(Impulses()[1].Signal.get(), controller.HeavySignal());

  controller.GenerateImpulse(ImpulseType::Light);
  controller.GenerateImpulse(static_cast<ImpulseType>(-1));
  EXPECT_EQ(Impulses().back().Signal.get(), controller.LightSignal());
}

TEST_F(CameraImpulseControllerTest, NothingShakesOnceTheSourceIsGone) {
  // The fixture's own pointer is not reset by this, so Raw() must not be called from here on. The
  // controller, in contrast, reports null and makes no impulse.
  scene.Destroy(source->Object());
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(controller.ImpulseSource(), nullptr);
  controller.GenerateImpulse(ImpulseType::Heavy);
  EXPECT_TRUE(Impulses().empty());
}

// --- Projection camera
// -----------------------------------------------------------------------------

TEST(CameraManagerTest, ProjectsThroughTheActiveCameraElseTheMainOne) {
  Scene scene;
  EXPECT_EQ(CameraManager::ProjectionCamera(scene), nullptr);
  Camera& main = scene.CreateObject("Main Camera").AddComponent<Camera>();
  EXPECT_EQ(CameraManager::ProjectionCamera(scene), &main);  // no manager at all

  auto& manager = scene.CreateObject("Camera Manager").AddComponent<CameraManager>();
  EXPECT_EQ(CameraManager::Instance(scene), &manager);
  Camera& closeUp = scene.CreateObject("Close-up").AddComponent<Camera>();
  // Leaves the first camera as the only main one, so the fallback at the end has a single possible
  // answer.
  closeUp.IsMain = false;
  manager.ActiveCamera = Ref<Camera>(&closeUp);
  EXPECT_EQ(manager.ProjectionCamera(), &closeUp);

  // The manager's reference is not cleared by hand; the destroyed camera must stop counting as
  // active by itself, and the projection falls back to the main one.
  scene.Destroy(closeUp.Object());
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(manager.ProjectionCamera(), &main);
}

// --- Follow points and anchors -------------------------------------------------------------------

struct Locks {
  bool x, y, z;
};
// No lock, then one axis at a time, so a lock wired to the wrong axis fails in its own row.
constexpr Locks kLockCases[] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};

// The expected position, chosen axis by axis: with only X locked, own (10, 20, 30) and followed
// (1, 2, 3) give (10, 2, 3).
glm::vec3 Locked(const Locks& l, const glm::vec3& own, const glm::vec3& followed) {
  return {l.x ? own.x : followed.x, l.y ? own.y : followed.y, l.z ? own.z : followed.z};
}

TEST(CameraTargetTest, CopiesTheTargetOnUnlockedAxesAndItsRotationWhenAsked) {
  for (const Locks& l : kLockCases) {
    Scene scene;
    Transform& target = scene.CreateObject("Target").GetTransform();
    target.SetPositionAndRotation({1, 2, 3}, EulerDegrees({0, 40, 0}));
    auto& follower = scene.CreateObject("Camera Target").AddComponent<CameraTarget>();
    follower.GetTransform().SetPosition({10, 20, 30});
    follower.SetTarget(&target);
    follower.LockX = l.x;
    follower.LockY = l.y;
    follower.LockZ = l.z;
    // Only the row that locks Y turns rotation on, so the follower should end at yaw 40 there and
    // stay at 0 in the other three.
    follower.FollowRotation = l.y;  // both settings of the flag across the table
    scene.RunFrame(1.f / 60.f);
    ExpectNear(follower.GetTransform().Position(), Locked(l, {10, 20, 30}, {1, 2, 3}));
    EXPECT_NEAR(YawDegrees(follower.GetTransform()), l.y ? 40.f : 0.f, 1e-3f);
  }
}

TEST(AnchorToObjectTest, KeepsTheOffsetMeasuredWhenMadeWithItsTarget) {
  for (const Locks& l : kLockCases) {
    Scene scene;
    Transform& target = scene.CreateObject("Glove").GetTransform();
    target.SetPosition({1, 1, 1});
    // Position and target are both set inside the template's builder, so they are in place when
    // the offset is measured: (1, 3, 2) - (1, 1, 1) = (0, 2, 1). A component added directly to a
    // live object behaves differently, as the next test shows.
    const ObjectTemplate hitEffect{"Hit Effect", [&](SceneObject& root) {
                                     root.GetTransform().SetPosition({1, 3, 2});
                                     auto& anchor = root.AddComponent<AnchorToObjectBehaviour>();
                                     anchor.SetTarget(&target);
                                     anchor.LockX = l.x;
                                     anchor.LockY = l.y;
                                     anchor.LockZ = l.z;
                                   }};
    auto* anchor = scene.Instantiate(hitEffect).GetComponent<AnchorToObjectBehaviour>();
    ExpectNear(anchor->Offset(), {0, 2, 1});
    // With the offset kept, the free axes go to (5, 0, -5) + (0, 2, 1) = (5, 2, -4). A locked axis
    // stays at its value from (1, 3, 2).
    target.SetPosition({5, 0, -5});
    scene.RunFrame(1.f / 60.f);
    ExpectNear(anchor->GetTransform().Position(), Locked(l, {1, 3, 2}, {5, 2, -4}));
  }
}

TEST(AnchorToObjectTest, OneAddedByCodeSitsOnTheTargetGivenAfterwards) {
  Scene scene;
  Transform& glove = scene.CreateObject("Glove").GetTransform();
  glove.SetPositionAndRotation({2, 1, 4}, EulerDegrees({0, 90, 0}));
  SceneObject& effect = scene.CreateObject("Effect");
  effect.GetTransform().SetPosition({-3, 0, 0});
  auto& anchor = effect.AddComponent<AnchorToObjectBehaviour>();
  // The target arrives after the component was added, so the distance from (-3, 0, 0) to the glove
  // is not taken as an offset. It stays zero and the effect lands exactly on the glove.
  anchor.SetTarget(&glove);
  anchor.FollowRotation = true;
  anchor.UpdatePosition();  // the snap right after adding, before any frame
  ExpectNear(anchor.Offset(), {0, 0, 0});
  ExpectNear(effect.GetTransform().Position(), {2, 1, 4});
  // The glove's yaw of 90 turns +Z into +X, which proves that the rotation was copied along with
  // the position.
  ExpectNear(effect.GetTransform().Forward(), {1, 0, 0});

  glove.SetPosition({0, 2, 0});
  scene.RunFrame(1.f / 60.f);
  ExpectNear(effect.GetTransform().Position(), {0, 2, 0});
}

TEST(LookAtCameraTest, FacesTheMainCameraEvenOneThatComesLater) {
  Scene scene;
  auto& widget = scene.CreateObject("Health Bar").AddComponent<LookAtCameraBehaviour>();
  widget.GetTransform().SetPosition({0, 1, 0});
  // With no camera to face, the frame must pass without turning the widget from its initial +Z.
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(widget.CameraTransform(), nullptr);
  ExpectNear(widget.GetTransform().Forward(), {0, 0, 1});

  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  // At the widget's own height, so the expected direction is level: (6, 0, -8) has length 10 and
  // becomes (0.6, 0, -0.8).
  camera.GetTransform().SetPosition({6, 1, -8});
  scene.RunFrame(1.f / 60.f);
  ExpectNear(widget.GetTransform().Forward(), glm::normalize(glm::vec3(6, 0, -8)));

  // Ten units above the widget and almost straight overhead, where the view direction is nearly
  // parallel to the vertical. The slight shift in z keeps the two from lining up exactly.
  camera.GetTransform().SetPosition({0, 11, 0.001f});
  scene.RunFrame(1.f / 60.f);
  EXPECT_GT(widget.GetTransform().Forward().y, 0.99f);
}

// --- Death camera
// ----------------------------------------------------------------------------------

// Stands in for the boxer's health: the component that owns the death event.
class DeathSource : public Component {
 public:
  Event<> OnDied;
};

TEST(CameraDeathTest, HearsTheBoxersDeathAndLetsGoWhenDestroyed) {
  Scene scene;
  SceneObject& boxer = scene.CreateObject("Boxer");
  auto& health = boxer.AddComponent<DeathSource>();
  // A second, unrelated handler: the count falling from 2 to 1 later shows that the camera removes
  // its own subscription and leaves others alone.
  health.OnDied.Subscribe([] {});
  auto& camera = boxer.AddComponent<DeathCameraBehaviour>();
  camera.SetBoxerBehaviour(nullptr, &health.OnDied);
  EXPECT_EQ(health.OnDied.HandlerCount(), 2u);
  EXPECT_EQ(camera.CurrentDeathCamera(), nullptr);

  health.OnDied.Raise();
  EXPECT_TRUE(camera.HasHeardDeath());

  // Destroys only the component. The boxer and its health stay, so the event can still be read
  // below.
  scene.Destroy(camera);
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(health.OnDied.HandlerCount(), 1u);
}

TEST(CameraDeathTest, MovesToANewBoxerAndOutlivesAGoneOne) {
  Scene scene;
  auto& first = scene.CreateObject("First").AddComponent<DeathSource>();
  auto& second = scene.CreateObject("Second").AddComponent<DeathSource>();
  auto& camera = scene.CreateObject("Death Camera").AddComponent<DeathCameraBehaviour>();
  // Turns false once the camera is gone, which the last check uses, as the plain reference may not
  // be read by then.
  const Ref<DeathCameraBehaviour> watch(&camera);
  camera.SetBoxerBehaviour(nullptr, &first.OnDied);
  // Setting a new event must also drop the old subscription; otherwise the first boxer's death
  // would still reach this camera.
  camera.SetBoxerBehaviour(nullptr, &second.OnDied);
  EXPECT_EQ(first.OnDied.HandlerCount(), 0u);
  EXPECT_EQ(second.OnDied.HandlerCount(), 1u);

  // The health goes first (its boxer's part was torn down); the camera must not touch its event.
  scene.Destroy(second.Object());
  scene.RunFrame(1.f / 60.f);
  scene.Destroy(camera);
  scene.RunFrame(1.f / 60.f);
  EXPECT_FALSE(watch);
}

}  // namespace
}  // namespace sj
