// Physics through the engine layer: resting, the layer matrix and masks, contact impulses and the
// exact report sequence, triggers, activation, swept collision, refusals, queries and joints.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

// Runs a real scene with a physics world frame by frame and checks what comes out: positions,
// velocities, query hits and the exact order of contact reports. The fixture owns the scene and
// one shared list of text lines; its helpers build floors, balls and a hand with a glove, and the
// listener components they attach append to that list while steps run. Tests then compare the
// whole list, so the order in which objects, colliders and listeners are created is part of the
// expected result. The parameterised suites reuse the fixture and take their numbers from case
// tables.
const char* PhaseName(ContactPhase p) {
  return p == ContactPhase::Enter ? "Enter" : p == ContactPhase::Stay ? "Stay" : "Exit";
}
const char* PhaseName(TriggerPhase p) {
  return p == TriggerPhase::Enter  ? "TriggerEnter"
         : p == TriggerPhase::Stay ? "TriggerStay"
                                   : "TriggerExit";
}

// Records every report its object receives as "<object> <phase> <other>", Stay excluded unless
// asked for, plus the impulse of each contact.
struct ContactListener : Component {
  // Borrowed from the fixture and not owned. Listen sets it straight after adding the component,
  // and both callbacks dereference it unchecked, so a listener added by hand needs it set before
  // the first report.
  std::vector<std::string>* lines = nullptr;
  // Affects only the text lines: Stay contacts are still counted and their impulses kept when this
  // is false.
  bool withStay = false;
  std::vector<float> enterImpulses;
  std::vector<float> impulses;  // every Enter and Stay
  int stays = 0;
  ContactEvent lastContact;

  // Stores the event and its numbers before the early return for Stay, so a long rest leaves the
  // text list short while stays and impulses keep growing. Exit adds no impulse, which makes
  // impulses.back() the value from the latest step in which the pair touched.
  void OnContact(const ContactEvent& e) override {
    lastContact = e;
    if (e.Phase == ContactPhase::Enter) enterImpulses.push_back(e.ImpulseMagnitude);
    if (e.Phase != ContactPhase::Exit) impulses.push_back(e.ImpulseMagnitude);
    if (e.Phase == ContactPhase::Stay) {
      ++stays;
      if (!withStay) return;
    }
    lines->push_back(Name() + " " + PhaseName(e.Phase) + " " + e.Other->Name());
  }
  void OnTriggerContact(const TriggerEvent& e) override {
    if (e.Phase == TriggerPhase::Stay && !withStay) return;
    lines->push_back(Name() + " " + PhaseName(e.Phase) + " " + e.Other->Name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The reference is bound to the module the scene hands back, so the scene has to be declared,
  // and therefore constructed, before it.
  PhysicsTest() : world(scene.AddModule<PhysicsWorld>(scene)) {}

  // One frame of exactly one physics step.
  void Step(int count = 1) {
    // Passing the fixed step itself as the frame time is what ties frames to steps. At 0.02 s per
    // step, Step(200) simulates 4 s.
    for (int i = 0; i < count; ++i) scene.RunFrame(scene.GetTime().FixedDeltaTime());
  }
  int Layer(const char* name) { return scene.Layers().NameToLayer(name); }

  // A 20 x 1 x 20 floor whose top is at y = 0.
  SceneObject& Floor(const char* name = "Floor") {
    // The floor gets a collider but no RigidBody, so it stays put and reports about it carry a
    // null OtherBody. Its centre at -0.5 and height of 1 put the top at 0, hence a ball of radius
    // 0.5 rests with its centre at y = 0.5, the value many tests look for.
    SceneObject& floor = scene.CreateObject(name);
    floor.SetLayer(Layer("Floor"));
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    return floor;
  }
  SceneObject& Ball(const char* name, glm::vec3 position, float radius = 0.5f, float mass = 1.f) {
    SceneObject& ball = scene.CreateObject(name);
    ball.GetTransform().SetPosition(position);
    ball.AddComponent<SphereCollider>().SetRadius(radius);
    ball.AddComponent<RigidBody>().SetMass(mass);
    return ball;
  }
  // A kinematic box "Hand" at the origin and a weightless ball "Glove" 2 m off along -x, whose
  // contacts are heard.
  struct HandAndGlove {
    // These refer to components owned by the scene, so they hold only while the two objects exist.
    RigidBody& Hand;
    RigidBody& Glove;
  };
  // The hand is kinematic so that the glove cannot push it away, and the glove has no gravity so
  // that it flies along x alone. Only the glove listens: the first line of a meeting is therefore
  // "Glove Enter Hand", although the hand's collider is the older one.
  HandAndGlove MakeHandAndGlove() {
    SceneObject& hand = scene.CreateObject("Hand");
    hand.AddComponent<BoxCollider>();
    RigidBody& handBody = hand.AddComponent<RigidBody>();
    handBody.SetKinematic(true);
    SceneObject& glove = Ball("Glove", {-2, 0, 0}, 0.2f);
    RigidBody& gloveBody = *glove.GetComponent<RigidBody>();
    gloveBody.SetUseGravity(false);
    Listen(glove);
    return {handBody, gloveBody};
  }
  // Adds the listener after whatever components the object already has. Components of one object
  // hear a report in that order, which the test with SwitchOffOnContact depends on.
  ContactListener& Listen(SceneObject& object, bool withStay = false) {
    auto& listener = object.AddComponent<ContactListener>();
    listener.lines = &lines;
    listener.withStay = withStay;
    return listener;
  }

  // Members are destroyed in reverse order of declaration. Keep this above the scene, or a report
  // sent while the scene is torn down would write to a dead vector.
  std::vector<std::string> lines;  // outlives the scene
  Scene scene;
  PhysicsWorld& world;
};

// Falling 2.5 m takes about 0.71 s, or 36 steps, so some 160 of the 200 steps remain for resting.
// That is why more than 100 Stay reports can be asked for, and why a single Enter per side with no
// Exit shows that the ball did not bounce clear of the floor.
TEST_F(PhysicsTest, DroppedSphereComesToRestOnTheFloorWithOneEnter) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("Ball", {0, 3, 0});
  Listen(ball);
  auto& floorListener = Listen(floor);
  Step(200);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(ball.GetComponent<RigidBody>()->Velocity()), 0.05f);
  // Reports go out pair by pair, lower collider id (the older collider) first.
  EXPECT_EQ(lines, (std::vector<std::string>{"Floor Enter Ball", "Ball Enter Floor"}));
  EXPECT_GT(floorListener.stays, 100);
  // The ball's side sees the floor pushing up.
  ContactListener& ballListener = *ball.GetComponent<ContactListener>();
  // Stops the test before Points[0] is read from a contact without points.
  ASSERT_GT(ballListener.lastContact.PointCount, 0);
  EXPECT_GT(ballListener.lastContact.Points[0].Normal.y, 0.9f);
  // The two sides see different things: the floor is a bare collider and gives no body, while the
  // ball's collider leads to its RigidBody.
  EXPECT_EQ(ballListener.lastContact.OtherBody, nullptr);
  EXPECT_EQ(floorListener.lastContact.OtherBody, ball.GetComponent<RigidBody>());
}

// Builds its own scene inside the lambda, so nothing can carry over from the first run to the
// second except through global state. The six boxes are shifted and turned a little more each
// time, for example box 5 at (1.5, 6.5, 0.5) turned by 50 and 100 degrees, so they tumble against
// each other for 3 s and small differences in solving order would grow.
TEST_F(PhysicsTest, SameSetUpGivesTheSameRun) {
  auto run = [](std::vector<glm::vec3>& out) {
    Scene s;
    s.AddModule<PhysicsWorld>(s);
    SceneObject& floor = s.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 6; ++i) {
      SceneObject& box = s.CreateObject("Box");
      box.GetTransform().SetPosition({0.3f * i, 1.f + 1.1f * i, 0.1f * i});
      box.GetTransform().SetRotation(EulerDegrees({10.f * i, 20.f * i, 0}));
      box.AddComponent<BoxCollider>();
      box.AddComponent<RigidBody>();
      boxes.push_back(&box);
    }
    for (int i = 0; i < 150; ++i) s.RunFrame(0.02f);
    // Positions are copied out while the local scene still lives; the box pointers die with it at
    // the end of the lambda.
    for (SceneObject* b : boxes) out.push_back(b->GetTransform().Position());
  };
  std::vector<glm::vec3> first, second;
  run(first);
  run(second);
  // Compares floats exactly and on purpose without a tolerance: the same set-up has to give the
  // same bits.
  EXPECT_EQ(first, second);
}

// The two balls fall 4 m apart over the same floor and differ only in their layer. In 100 steps a
// free ball drops almost 20 m, so y below -2 leaves no doubt that the floor let it through.
TEST_F(PhysicsTest, LayerMatrixFiltersContacts) {
  SceneObject& floor = Floor();
  Listen(floor);
  SceneObject& glove = Ball("Glove", {-2, 2, 0});
  glove.SetLayer(Layer("Gloves"));
  SceneObject& enemy = Ball("Enemy", {2, 2, 0});
  enemy.SetLayer(Layer("Enemy"));
  // The pair is named as Gloves and Floor here and asked back the other way round below, by index.
  ASSERT_TRUE(world.SetLayerCollision("Gloves", "Floor", false));
  EXPECT_FALSE(world.LayersCollide(Layer("Floor"), Layer("Gloves")));  // symmetric
  EXPECT_TRUE(world.LayersCollide(Layer("Floor"), Layer("Enemy")));
  Step(100);
  EXPECT_LT(glove.GetTransform().Position().y, -2.f);  // fell through
  EXPECT_NEAR(enemy.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_EQ(lines, (std::vector<std::string>{"Floor Enter Enemy"}));
}

// One valid and one misspelt name must change nothing, so the Gloves layer still collides with
// itself afterwards. The second overload takes indices, and 40 is refused as a layer index.
TEST_F(PhysicsTest, UnknownLayerNameIsRefusedWithALogLine) {
  LogCapture capture(scene.GetLog());
  EXPECT_FALSE(world.SetLayerCollision("Gloves", "Glovez", false));
  EXPECT_TRUE(capture.Contains("unknown layer \"Glovez\""));
  EXPECT_TRUE(world.LayersCollide(Layer("Gloves"), Layer("Gloves")));
  EXPECT_FALSE(world.SetLayerCollision(3, 40, false));
}

// The matrix entry is switched off before the ball belongs to the Dead layer, so the later
// SetLayer on a ball already touching the floor is the only change. The old contact has to be
// dropped, which the Exit shows, and one second of free fall is about 4.9 m, well past -1.
TEST_F(PhysicsTest, LayerChangeTakesEffectFromTheNextStep) {
  SceneObject& floor = Floor();
  Listen(floor);
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  world.SetLayerCollision("Dead", "Floor", false);
  Step(20);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
  ball.SetLayer(Layer("Dead"));
  Step(50);
  EXPECT_LT(ball.GetTransform().Position().y, -1.f);
  EXPECT_EQ(lines, (std::vector<std::string>{"Floor Enter Ball", "Floor Exit Ball"}));
}

// Stacks a trigger zone at y = 4, a ball at y = 2 and the floor on one vertical line and asks from
// y = 10 downwards. No frame is run, so the queries have to see colliders, layers and transforms
// as they were just set.
TEST_F(PhysicsTest, RaysAndSweepsHonourMasksTriggersAndIgnoredBodies) {
  Floor();
  SceneObject& ball = Ball("Ball", {0, 2, 0});
  ball.SetLayer(Layer("Enemy"));
  ball.GetComponent<RigidBody>()->SetKinematic(true);
  SceneObject& zone = scene.CreateObject("Zone");
  zone.GetTransform().SetPosition({0, 4, 0});
  zone.AddComponent<BoxCollider>().SetTrigger(true);
  const glm::vec3 origin{0, 10, 0}, down{0, -1, 0};
  const LayerMask floorOnly = LayerBit(Layer("Floor"));

  // The defaults skip triggers, so the zone above the ball is passed over. The ball's top is at 2
  // + 0.5, which gives 10 - 2.5 = 7.5 m.
  auto nearest = world.Raycast(origin, down);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->Collider->Name(), "Ball");
  EXPECT_NEAR(nearest->Distance, 7.5f, 1e-3f);
  EXPECT_NEAR(nearest->Normal.y, 1.f, 1e-3f);
  EXPECT_EQ(nearest->Body, ball.GetComponent<RigidBody>());

  // The mask drops the ball although it is nearer, so the hit must be the nearest one among the
  // allowed layers, not the nearest one tested afterwards.
  auto floorHit = world.Raycast(origin, down, kInfiniteDistance, floorOnly);
  ASSERT_TRUE(floorHit);
  EXPECT_EQ(floorHit->Collider->Name(), "Floor");
  EXPECT_NEAR(floorHit->Point.y, 0.f, 1e-3f);
  EXPECT_EQ(floorHit->Body, nullptr);

  EXPECT_FALSE(world.Raycast(origin, down, 5.f));  // too short
  EXPECT_FALSE(world.Raycast(origin, down, kInfiniteDistance, LayerBit(Layer("Player"))));
  auto withTriggers = world.Raycast(origin, down, kInfiniteDistance, kAllLayers, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->Collider->Name(), "Zone");
  // The ignored body takes all its colliders out of the query, as when an object casts from inside
  // itself.
  auto skipBall = world.Raycast(origin, down, kInfiniteDistance, kAllLayers, false,
                                ball.GetComponent<RigidBody>());
  ASSERT_TRUE(skipBall);
  EXPECT_EQ(skipBall->Collider->Name(), "Floor");

  std::vector<RaycastHit> hits;
  // Hits come back nearest first, and the trigger zone is left out here as well, which makes two
  // of the three objects on the line.
  EXPECT_EQ(world.RaycastAll(origin, down, 20.f, hits), 2u);
  EXPECT_EQ(hits[0].Collider->Name(), "Ball");
  EXPECT_EQ(hits[1].Collider->Name(), "Floor");

  // The path runs 0.8 m beside the ball's centre: outside its radius of 0.5, yet within the sum of
  // both radii, 1.0. They meet when the centres are sqrt(1 - 0.64) = 0.6 m apart in height, long
  // before the sphere reaches the floor.
  auto sweep = world.SphereCast(origin + glm::vec3(0.8f, 0, 0), 0.5f, down, 20.f);
  ASSERT_TRUE(sweep);  // grazes the ball although the ray centre passes beside it
  EXPECT_EQ(sweep->Collider->Name(), "Ball");

  std::vector<Collider*> found;
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.2f, found), 1u);
  EXPECT_EQ(found[0]->Name(), "Floor");
  // The probe spans y = 2.4 to 2.8 and so reaches just under the ball's top at 2.5. With the
  // floor's mask the same place is empty.
  EXPECT_EQ(world.OverlapSphere({0, 2.6f, 0}, 0.2f, found, kAllLayers), 1u);
  EXPECT_EQ(world.OverlapSphere({0, 2.6f, 0}, 0.2f, found, floorOnly), 0u);
}

// Sphere casts against boxes meet the face, the rounded edge or the rounded corner that the
// sphere's path reaches first, as closed-form geometry gives it; paths just past a rounded edge
// or corner miss.
struct BoxCastCase {
  const char* name;
  // Multiplies the collider's size of 2, so the half extents equal the scale: {4, 0.5, 4} gives a
  // box whose top is at y = 0.5.
  glm::vec3 boxScale;
  float boxYaw;  // degrees about the vertical
  glm::vec3 origin;
  // Need not have unit length; the slanted cases pass {-1, -1, 0}, and the distance is still
  // expected in metres along the path.
  glm::vec3 direction;
  // When false, the distance, point and normal below are not looked at.
  bool hits;
  // How far the sphere's centre travels until it touches, not the distance to the touching point.
  float distance;
  glm::vec3 point;
  glm::vec3 normal;
};

class PhysicsBoxCastTest : public PhysicsTest, public ::testing::WithParamInterface<BoxCastCase> {};

TEST_P(PhysicsBoxCastTest, ASphereCastMeetsTheBoxWhereGeometrySays) {
  const BoxCastCase& c = GetParam();
  SceneObject& box = scene.CreateObject("Box");
  box.GetTransform().SetRotation(EulerDegrees({0.f, c.boxYaw, 0.f}));
  box.GetTransform().SetLocalScale(c.boxScale);
  box.AddComponent<BoxCollider>().SetSize({2.f, 2.f, 2.f});
  Step();
  const auto hit = world.SphereCast(c.origin, 0.5f, c.direction, 10.f);
  // Both a missing and an unexpected hit end the test here, so the return below is reached only by
  // cases that rightly miss.
  ASSERT_EQ(hit.has_value(), c.hits);
  if (!hit) return;
  EXPECT_EQ(hit->Collider->Name(), "Box");
  EXPECT_NEAR(hit->Distance, c.distance, 2e-3f);
  EXPECT_NEAR(glm::length(hit->Point - c.point), 0.f, 5e-3f);
  EXPECT_NEAR(glm::length(hit->Normal - c.normal), 0.f, 1e-2f);
}

constexpr float kRoot2 = 1.41421356f;
constexpr float kRoot3 = 1.73205081f;
// A box collides as its inner box grown by Bullet's margin: its edges and corners are rounded
// by that margin, and casts meet them there.
constexpr float kMargin = 0.04f;
// The inner half extent is 1 - 0.04 = 0.96.
constexpr float kInner = 1.f - kMargin;  // the unit half extent's inner box
// How far the centre of the cast sphere, radius 0.5, is from the inner box at the moment of
// touching: 0.54.
constexpr float kReach = 0.5f + kMargin;

// Worked for "IntoACornerPastItsEdge": the path at y = z = 1.3 is 0.34 off the inner corner on
// both axes, so along x sqrt(0.54² - 2 * 0.34²) = 0.24576 remains and the centre stops at 0.96 +
// 0.24576 = 1.20576. The normal is (0.24576, 0.34, 0.34) / 0.54. At 1.36 the offsets are 0.40, and
// 2 * 0.16 = 0.32 exceeds 0.54² = 0.2916, hence a miss. "PastARoundedEdge" misses likewise with
// offsets of 0.49. A change to the margin moves these literals too.
INSTANTIATE_TEST_SUITE_P(
    SphereCasts, PhysicsBoxCastTest,
    ::testing::Values(
        BoxCastCase{"DownOntoAScaledTop", {4, 0.5f, 4}, 0, {1, 3, 1}, {0, -1, 0}, true, 2.f,
                    {1, 0.5f, 1}, {0, 1, 0}},
        BoxCastCase{"IntoTheEdgeOfATurnedBox", {1, 1, 1}, 45, {5, 0, 0}, {-1, 0, 0}, true,
                    5.f - kInner * kRoot2 - kReach, {kInner * kRoot2 + kMargin, 0, 0}, {1, 0, 0}},
        BoxCastCase{"AtAnEdgeSlantwise", {1, 1, 1}, 0, {3, 3, 0}, {-1, -1, 0}, true,
                    (3.f - kInner - kReach / kRoot2) * kRoot2,
                    {kInner + kMargin / kRoot2, kInner + kMargin / kRoot2, 0},
                    {1 / kRoot2, 1 / kRoot2, 0}},
        BoxCastCase{"AtACorner", {1, 1, 1}, 0, {3, 3, 3}, {-1, -1, -1}, true,
                    (3.f - kInner - kReach / kRoot3) * kRoot3,
                    glm::vec3(kInner + kMargin / kRoot3), glm::vec3(1 / kRoot3)},
        BoxCastCase{"PastARoundedEdge", {1, 1, 1}, 0, {1.45f, 1.45f, 5}, {0, 0, -1}, false, 0,
                    {}, {}},
        // From the corner's side: the path passes the inner edge within reach, the corner first.
        BoxCastCase{"IntoACornerPastItsEdge", {1, 1, 1}, 0, {5, 1.3f, 1.3f}, {-1, 0, 0}, true,
                    5.f - 1.20576f, {0.97820f, 0.98519f, 0.98519f},
                    {0.45511f, 0.62963f, 0.62963f}},
        BoxCastCase{"PastARoundedCorner", {1, 1, 1}, 0, {5, 1.36f, 1.36f}, {-1, 0, 0}, false, 0,
                    {}, {}},
        BoxCastCase{"BesideTheBox", {1, 1, 1}, 0, {3, 0, -5}, {0, 0, 1}, false, 0, {}, {}},
        BoxCastCase{"AwayFromTheBox", {1, 1, 1}, 0, {0, 3, 0}, {0, 1, 0}, false, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A floor lies right below the origin, so a miss comes from the direction and not from an empty
// world. The log capture starts after the two zero directions, which ties the "non-finite" line to
// the NaN ray.
TEST_F(PhysicsTest, ZeroOrNonFiniteDirectionHitsNothing) {
  Floor();
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.SphereCast({0, 1, 0}, 0.3f, {0, 0, 0}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  LogCapture capture(scene.GetLog());
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, nan, 0}));
  EXPECT_TRUE(capture.Contains("non-finite"));
}

// A drop from `height` (metres above resting) must report an Enter impulse within the bounds.
struct ImpulseCase {
  const char* name;
  float height;
  float minImpulse;
  float maxImpulse;
};

class ContactImpulse : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

// The hard drop of 1.25 m lands after about 0.5 s, or 26 steps, which leaves the rest of the 40 to
// settle before the resting impulse is read: 2 * 9.81 * 0.02 = 0.392 N s. Exactly one Enter is
// required, so a bounce that breaks the contact fails the test.
TEST_P(ContactImpulse, EnterReportsTheImpulseOfTheBlow) {
  const ImpulseCase& c = GetParam();
  Floor();
  SceneObject& ball = Ball("Ball", {0, 0.5f + c.height, 0}, 0.5f, 2.f);
  ContactListener& listener = Listen(ball);
  Step(40);
  ASSERT_EQ(listener.enterImpulses.size(), 1u);
  EXPECT_GE(listener.enterImpulses[0], c.minImpulse);
  EXPECT_LE(listener.enterImpulses[0], c.maxImpulse);
  // At rest the floor carries the ball's weight every step: m g dt.
  EXPECT_NEAR(listener.impulses.back(), 2.f * 9.81f * 0.02f, 0.02f);
  // Asleep, the pair still touches but reports no stale impulse.
  Step(150);
  EXPECT_TRUE(ball.GetComponent<RigidBody>()->IsSleeping());
  EXPECT_EQ(listener.impulses.back(), 0.f);
}

// Falling 1.25 m a 2 kg ball hits at about 4.95 m/s: up to 9.9 N s to stop it (the step that
// reaches the floor carries most of it). A ball set down with a hair of a gap only has its
// weight of one step to stop.
INSTANTIATE_TEST_SUITE_P(PhysicsTest, ContactImpulse,
                         ::testing::Values(ImpulseCase{"Hard", 1.25f, 6.f, 11.f},
                                           ImpulseCase{"Soft", 0.001f, 0.f, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 5 m/s for 1.4 s the ball covers 7 m, from x = -3 to 4, straight through the zone at the
// origin. The unchanged velocity shows that a trigger pushes nothing, and the zone's lines come
// first because its collider is the older one.
TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceEachToBothSides) {
  SceneObject& zone = scene.CreateObject("Zone");
  zone.AddComponent<BoxCollider>().SetTrigger(true);
  Listen(zone);
  SceneObject& ball = Ball("Ball", {-3, 0, 0}, 0.25f);
  Listen(ball);
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetVelocity({5, 0, 0});
  Step(70);
  EXPECT_GT(ball.GetTransform().Position().x, 3.f);  // flew through untouched
  EXPECT_NEAR(body.Velocity().x, 5.f, 1e-4f);
  EXPECT_EQ(lines, (std::vector<std::string>{"Zone TriggerEnter Ball", "Ball TriggerEnter Zone",
                                             "Zone TriggerExit Ball", "Ball TriggerExit Zone"}));
}

// The floor has no body, so the counts start at one body and two colliders. They are read right
// after SetActive with no step between, as is the ray, so the removal has to be immediate; coming
// back must give a fresh Enter instead of continuing the old contact.
TEST_F(PhysicsTest, InactiveObjectsLeaveTheWorldAndComeBack) {
  SceneObject& floor = Floor();
  Listen(floor);
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  Step(10);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(world.ColliderCount(), 2u);

  ball.SetActive(false);  // the floor hears the exit at once
  EXPECT_EQ(world.BodyCount(), 0u);
  EXPECT_EQ(world.ColliderCount(), 1u);
  EXPECT_FALSE(ball.GetComponent<RigidBody>()->IsInWorld());
  auto hit = world.Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Collider->Name(), "Floor");
  Step(10);

  ball.SetActive(true);
  Step(10);
  EXPECT_TRUE(ball.GetComponent<RigidBody>()->IsInWorld());
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Floor Enter Ball", "Floor Exit Ball", "Floor Enter Ball"}));
}

// The listener asks e.Other for its name during the Exit, so the ball must still be readable when
// that report goes out, and its body must be gone after the step.
TEST_F(PhysicsTest, DestroyedBodySendsItsExitFirst) {
  SceneObject& floor = Floor();
  Listen(floor);
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  Step(5);
  scene.Destroy(ball);
  Step(1);
  EXPECT_EQ(world.BodyCount(), 0u);
  EXPECT_EQ(lines, (std::vector<std::string>{"Floor Enter Ball", "Floor Exit Ball"}));
}

// Switches its own object off when it first touches something.
struct SwitchOffOnContact : Component {
  void OnContact(const ContactEvent& e) override {
    // Called in the middle of a delivery, while the world is still walking through its pending
    // reports; taking the collider out on the spot would pull the pair from under it.
    if (e.Phase == ContactPhase::Enter) Object().SetActive(false);
  }
};

// The switch is added before the listener so that it hears the Enter first. In the other order
// "Ball Enter Floor" would appear as well. The fall of 1 m takes about 23 steps, so 60 are plenty.
TEST_F(PhysicsTest, RemovalsAskedForInsideReportsWaitForTheDeliveryToEnd) {
  SceneObject& floor = Floor();
  Listen(floor);
  SceneObject& ball = Ball("Ball", {0, 1.5f, 0});
  ball.AddComponent<SwitchOffOnContact>();
  Listen(ball);
  Step(60);
  EXPECT_FALSE(ball.ActiveSelf());
  EXPECT_EQ(world.BodyCount(), 0u);
  // The floor hears the Enter, the ball switches itself off on its own Enter (its listener, next
  // in line, is off by then), and the floor hears the Exit once the delivery is over.
  EXPECT_EQ(lines, (std::vector<std::string>{"Floor Enter Ball", "Floor Exit Ball"}));
}

// The cart has a body but no collider; its two wheels bring the shapes. A report goes to the
// collider's own object first and then to the object holding the body, so the left wheel yields
// two lines and the right one, which has no listener, only the cart's.
TEST_F(PhysicsTest, BodyObjectHearsItsChildCollidersAndChildrenFormOneBody) {
  Floor();
  SceneObject& cart = scene.CreateObject("Cart");
  cart.GetTransform().SetPosition({0, 1, 0});
  cart.AddComponent<RigidBody>().SetMass(2);
  Listen(cart);
  SceneObject& left = scene.CreateObject("Left", &cart.GetTransform());
  left.GetTransform().SetLocalPosition({-1, 0, 0});
  left.AddComponent<SphereCollider>().SetRadius(0.25f);
  Listen(left);
  SceneObject& right = scene.CreateObject("Right", &cart.GetTransform());
  right.GetTransform().SetLocalPosition({1, 0, 0});
  right.AddComponent<SphereCollider>().SetRadius(0.25f);
  Step(100);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_NEAR(cart.GetTransform().Position().y, 0.25f, 0.02f);
  EXPECT_NEAR(left.GetTransform().Position().x, -1.f, 0.02f);  // children ride on the body
  EXPECT_EQ(left.GetComponent<SphereCollider>()->AttachedRigidBody(),
            cart.GetComponent<RigidBody>());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Left Enter Floor", "Cart Enter Floor", "Cart Enter Floor"}));
}

// The body's object has no collider of its own, so its lines can only come through the child
// sensor. Each phase gives three lines: the older block, the sensor, then the sensor's body. The
// block is told of the sensor and not of the glove, because the other side is named by its
// collider's object.
TEST_F(PhysicsTest, TriggerRidingOnABodyReportsToItsBodyAndPushesNothing) {
  SceneObject& block = scene.CreateObject("Block");
  block.AddComponent<BoxCollider>();
  Listen(block);
  SceneObject& glove = scene.CreateObject("Glove");
  glove.GetTransform().SetPosition({-3, 0, 0});
  RigidBody& body = glove.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetVelocity({5, 0, 0});
  Listen(glove);
  SceneObject& sensor = scene.CreateObject("Sensor", &glove.GetTransform());
  sensor.AddComponent<SphereCollider>().SetTrigger(true);
  Listen(sensor);
  Step(60);
  EXPECT_NEAR(body.Velocity().x, 5.f, 1e-4f);
  EXPECT_GT(sensor.GetTransform().Position().x, 2.f);
  EXPECT_EQ(sensor.GetComponent<SphereCollider>()->AttachedRigidBody(), &body);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Block TriggerEnter Sensor", "Sensor TriggerEnter Block",
                                      "Glove TriggerEnter Block", "Block TriggerExit Sensor",
                                      "Sensor TriggerExit Block", "Glove TriggerExit Block"}));
}

// Four lines right after SetTrigger, without a step, are the two Enters and the two Exits of the
// solid contact. The ball then sinks through the floor and leaves it once its centre is below
// -1.5, so the trigger Exit is due before the final check at -2.
TEST_F(PhysicsTest, ColliderTurnedIntoATriggerSwitchesItsReports) {
  SceneObject& floor = Floor();
  Listen(floor);
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  Listen(ball);
  Step(10);
  floor.GetComponent<BoxCollider>()->SetTrigger(true);  // the exits go out at once
  EXPECT_EQ(lines.size(), 4u);
  Step(60);
  EXPECT_LT(ball.GetTransform().Position().y, -2.f);
  EXPECT_EQ(lines, (std::vector<std::string>{"Floor Enter Ball", "Ball Enter Floor",
                                             "Floor Exit Ball", "Ball Exit Floor",
                                             "Floor TriggerEnter Ball", "Ball TriggerEnter Floor",
                                             "Floor TriggerExit Ball", "Ball TriggerExit Floor"}));
}

// The plate starts as a collider without a body and must hang still at 4 m. Gravity on the cart is
// off until the plate is attached, which keeps their distance at 1 m. In the following 0.4 s both
// fall about 0.8 m, so the plate passes 3.5, and the collider count of 2 shows that the shape was
// moved over and not added twice.
TEST_F(PhysicsTest, ReparentedColliderJoinsTheBodyAbove) {
  SceneObject& plate = scene.CreateObject("Plate");
  plate.GetTransform().SetPosition({0, 4, 0});
  plate.AddComponent<BoxCollider>().SetSize({1, 0.1f, 1});
  SceneObject& cart = Ball("Cart", {0, 5, 0});
  cart.GetComponent<RigidBody>()->SetUseGravity(false);
  Step(5);
  EXPECT_EQ(plate.GetComponent<BoxCollider>()->AttachedRigidBody(), nullptr);
  EXPECT_NEAR(plate.GetTransform().Position().y, 4.f, 1e-5f);
  plate.GetTransform().SetParent(&cart.GetTransform());
  cart.GetComponent<RigidBody>()->SetUseGravity(true);
  Step(20);
  EXPECT_EQ(plate.GetComponent<BoxCollider>()->AttachedRigidBody(), cart.GetComponent<RigidBody>());
  EXPECT_EQ(world.ColliderCount(), 2u);
  EXPECT_LT(plate.GetTransform().Position().y, 3.5f);  // falls with the cart
  EXPECT_NEAR(cart.GetTransform().Position().y - plate.GetTransform().Position().y, 1.f, 1e-3f);
}

// Thirty steps without any drop show that gravity leaves a kinematic body alone; switching it in
// the running world must then let it fall and land like a newly made ball.
TEST_F(PhysicsTest, KinematicBodyStaysUntilItTurnsDynamic) {
  Floor();
  SceneObject& ball = Ball("Ball", {0, 2, 0});
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetKinematic(true);
  Step(30);
  EXPECT_NEAR(ball.GetTransform().Position().y, 2.f, 1e-5f);
  body.SetKinematic(false);
  Step(100);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
}

// The ball is asleep when its support goes, so it is woken by hand. Its fall shows that the floor
// has left the old place, and the ray at x = 50 that it has arrived at the new one.
TEST_F(PhysicsTest, StaticColliderMovedByCodeCarriesItsNewPlace) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  Step(150);
  ASSERT_TRUE(ball.GetComponent<RigidBody>()->IsSleeping());
  floor.GetTransform().SetPosition({50, -0.5f, 0});
  ball.GetComponent<RigidBody>()->WakeUp();
  Step(50);
  EXPECT_LT(ball.GetTransform().Position().y, -1.f);
  auto hit = world.Raycast({50, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->Point.y, 0.f, 1e-3f);
}

// Without the hand the glove would fly from -2 to 2 in one second, and from there back to -2.
// Ending above 0.6 on the way back means that the hand stopped it. The ignore is asked for on one
// body only and lifted by the same call with false.
TEST_F(PhysicsTest, IgnoredBodiesPassThroughEachOtherUntilToldOtherwise) {
  auto [handBody, gloveBody] = MakeHandAndGlove();
  SceneObject& glove = gloveBody.Object();
  gloveBody.SetVelocity({4, 0, 0});
  gloveBody.IgnoreCollisionsWith(handBody);
  Step(50);
  EXPECT_GT(glove.GetTransform().Position().x, 1.5f);
  EXPECT_TRUE(lines.empty());
  gloveBody.IgnoreCollisionsWith(handBody, false);
  gloveBody.SetVelocity({-4, 0, 0});
  Step(50);
  EXPECT_GT(glove.GetTransform().Position().x, 0.6f);  // stopped by the hand this time
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Glove Enter Hand");
}

TEST_F(PhysicsTest, BodiesOfOneCollisionGroupNeverTouchAndAGroupChangeTakesEffectInFlight) {
  auto [handBody, gloveBody] = MakeHandAndGlove();
  SceneObject& glove = gloveBody.Object();
  const int group = world.NewCollisionGroup();
  EXPECT_NE(world.NewCollisionGroup(), group);
  handBody.SetCollisionGroup(group);
  gloveBody.SetCollisionGroup(group);
  Step(5);  // both in the world: the group is already on their Bullet objects
  gloveBody.SetVelocity({4, 0, 0});
  Step(50);
  EXPECT_GT(glove.GetTransform().Position().x, 1.5f);
  EXPECT_TRUE(lines.empty());

  // Only the glove leaves the group. The hand keeps its own, so one body without a group is enough
  // for the pair to collide again.
  gloveBody.SetCollisionGroup(-3);  // below 0 is no group
  EXPECT_EQ(gloveBody.CollisionGroup(), 0);
  gloveBody.SetVelocity({-4, 0, 0});
  Step(50);
  EXPECT_GT(glove.GetTransform().Position().x, 0.6f);  // stopped by the hand this time
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Glove Enter Hand");
}

// At 30 m/s the ball moves 0.6 m per step, while wall and ball together are 0.3 + 0.24 = 0.54 m
// deep. Checking only the end of each step can therefore miss the wall, which is why continuous
// collision is switched on here.
TEST_F(PhysicsTest, FastSmallSphereDoesNotPassThroughAThinWall) {
  SceneObject& wall = scene.CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 0, 0});
  wall.AddComponent<BoxCollider>().SetSize({0.3f, 4, 4});
  Listen(wall);
  SceneObject& glove = Ball("Glove", {-3, 0, 0}, 0.12f, 0.5f);
  RigidBody& body = *glove.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetContinuousCollision(true);
  body.SetVelocity({30, 0, 0});
  Step(30);
  EXPECT_LT(glove.GetTransform().Position().x, 0.f);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Wall Enter Glove");
}

// After each refusal the body must keep its former, finite state. The capture looks for the
// object's name in the messages, since that is what helps to find the culprit in a full scene.
TEST_F(PhysicsTest, NonFiniteValuesAreRefusedWithALogLine) {
  Floor();
  SceneObject& ball = Ball("Ball", {0, 2, 0});
  RigidBody& body = *ball.GetComponent<RigidBody>();
  Step(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  LogCapture capture(scene.GetLog());
  body.SetVelocity({nan, 0, 0});
  EXPECT_TRUE(capture.Contains("refused a non-finite velocity on 'Ball'"));
  body.AddForce({0, inf, 0});
  EXPECT_TRUE(capture.Contains("refused a non-finite force on 'Ball'"));
  body.SetMass(-1);
  EXPECT_TRUE(capture.Contains("refused mass -1"));
  // The bad value goes in through the transform and not through the body, so its refusal is looked
  // for after the step that picks the pose up.
  ball.GetTransform().SetPosition({inf, 0, 0});
  Step(1);
  EXPECT_TRUE(capture.Contains("refused a non-finite pose of 'Ball'"));
  Step(10);
  const glm::vec3 p = body.Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_TRUE(std::isfinite(body.Velocity().x));
}

TEST_F(PhysicsTest, MovedTransformTeleportsTheBody) {
  Floor();
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  Step(10);
  ball.GetTransform().SetPosition({4, 0.5f, 2});
  Step(1);
  EXPECT_NEAR(ball.GetComponent<RigidBody>()->Position().x, 4.f, 1e-3f);
  EXPECT_NEAR(ball.GetTransform().Position().z, 2.f, 1e-3f);
}

// The target advances by 0.05 m before each step, so after 60 steps the pusher stands at -2 + 3 =
// 1 and must have driven the ball ahead of it. A kinematic body's velocity comes from these moves,
// not from forces.
TEST_F(PhysicsTest, KinematicMovePushesADynamicBody) {
  Floor();
  SceneObject& pusher = scene.CreateObject("Pusher");
  pusher.GetTransform().SetPosition({-2, 0.5f, 0});
  pusher.AddComponent<BoxCollider>();
  RigidBody& body = pusher.AddComponent<RigidBody>();
  body.SetKinematic(true);
  SceneObject& ball = Ball("Ball", {0, 0.5f, 0});
  Step(5);
  for (int i = 1; i <= 60; ++i) {
    body.MovePosition({-2 + 0.05f * i, 0.5f, 0});
    Step(1);
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 1.f, 1e-3f);
  EXPECT_GT(ball.GetTransform().Position().x, 1.4f);
  EXPECT_NEAR(body.Velocity().x, 2.5f, 0.01f);  // 0.05 m per 0.02 s step
}

// Impulse and velocity change show at once, before any step: 4 N s on 2 kg is 2 m/s, whereas the
// velocity change ignores the mass. A force is collected and acts only during the next step.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsUnityDoes) {
  SceneObject& ball = Ball("Ball", {0, 0, 0}, 0.5f, 2.f);
  RigidBody& body = *ball.GetComponent<RigidBody>();
  body.SetUseGravity(false);
  Step(1);
  body.AddImpulse({4, 0, 0});
  EXPECT_NEAR(body.Velocity().x, 2.f, 1e-5f);
  body.AddVelocityChange({0, 3, 0});
  EXPECT_NEAR(body.Velocity().y, 3.f, 1e-5f);
  body.AddForce({0, 0, 100});  // 100 N on 2 kg for one 0.02 s step: +1 m/s
  Step(1);
  EXPECT_NEAR(body.Velocity().z, 1.f, 1e-4f);
  Step(1);  // forces last one step
  EXPECT_NEAR(body.Velocity().z, 1.f, 1e-4f);
}

// No connected body is set, so the joint holds to the world. The anchor is in the door's own
// space: -1 from a centre at x = 1 puts it at (0, 5, 0), the point checked below. Gravity pulls
// the free right end down, which is a negative angle about +z.
TEST_F(PhysicsTest, HingeHoldsItsAnchorAndItsLimit) {
  SceneObject& door = scene.CreateObject("Door");
  door.GetTransform().SetPosition({1, 5, 0});
  door.AddComponent<BoxCollider>().SetSize({2, 0.2f, 0.2f});
  door.AddComponent<RigidBody>();
  auto& hinge = door.AddComponent<HingeJoint>();
  hinge.Anchor = {-1, 0, 0};  // the door's left end, held to the world
  hinge.Axis = {0, 0, 1};
  hinge.UseLimits = true;
  hinge.LowerLimit = -30;
  hinge.UpperLimit = 30;
  Step(100);
  EXPECT_EQ(world.JointCount(), 1u);
  const glm::vec3 end = door.GetTransform().TransformPoint({-1, 0, 0});
  EXPECT_NEAR(glm::length(end - glm::vec3(0, 5, 0)), 0.f, 0.02f);
  EXPECT_NEAR(hinge.Angle(), -30.f, 3.f);  // swung down to its limit
}

// The capsules overlap from the start, so without the joint's exemption both listeners would hear
// an Enter at once. The anchor at 0.5 + 0.75 = 1.25 lies between the two centres.
TEST_F(PhysicsTest, JointedBodiesDoNotCollideWithEachOther) {
  SceneObject& upper = scene.CreateObject("Upper");
  upper.GetTransform().SetPosition({0, 2, 0});
  upper.AddComponent<CapsuleCollider>().SetRadius(0.2f);
  upper.AddComponent<RigidBody>().SetKinematic(true);
  Listen(upper);
  SceneObject& lower = scene.CreateObject("Lower");
  lower.GetTransform().SetPosition({0, 0.5f, 0});  // overlaps the upper capsule's end
  lower.AddComponent<CapsuleCollider>().SetRadius(0.2f);
  lower.AddComponent<RigidBody>();
  auto& joint = lower.AddComponent<ConeTwistJoint>();
  joint.ConnectedBody = upper.GetComponent<RigidBody>();
  joint.Anchor = {0, 0.75f, 0};
  joint.TwistAxis = {0, 1, 0};
  joint.SwingAxis = {1, 0, 0};
  Listen(lower);
  Step(50);
  EXPECT_TRUE(lines.empty());
  EXPECT_NEAR(lower.GetTransform().Position().y, 0.5f, 0.05f);
  // Without the connected body in the world the joint waits, and comes back with it.
  upper.SetActive(false);
  // Read without a step: the joint has to leave together with the body it is tied to, even though
  // its own object stays active.
  EXPECT_EQ(world.JointCount(), 0u);
  upper.SetActive(true);
  Step(1);
  EXPECT_EQ(world.JointCount(), 1u);
}

}  // namespace
}  // namespace sj
