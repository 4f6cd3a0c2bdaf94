// World placement, re-parenting and directions.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/scene.h"

namespace sj {
namespace {

// Compares vectors within 1e-4 per component and prints both on failure, since rotations leave
// rounding errors. The tests build small hierarchies and check how position, rotation, scale and
// active state pass from parent to child, and what re-parenting keeps.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z
                                                        << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(TransformTest, ChildWorldPlacementComposesParent) {
  Scene scene;
  Transform& parent = scene.CreateObject("p").GetTransform();
  Transform& child = scene.CreateObject("c", &parent).GetTransform();
  parent.SetPosition({1, 0, 0});
  parent.SetRotation(EulerDegrees({0, 90, 0}));
  parent.SetLocalScale(glm::vec3(2.f));
  child.SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then translation: (0,0,1) becomes (0,0,2), turns to (2,0,0)
  // and moves to (3,0,0).
  ExpectNear(child.Position(), {3, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
  ExpectNear(parent.InverseTransformPoint({3, 0, 0}), {0, 0, 1});
}

// The world rotation is kept between reads: a change anywhere above a transform reaches it,
// whichever of its world queries (rotation or matrix) was read last.
TEST(TransformTest, AKeptWorldRotationFollowsEveryChangeAbove) {
  Scene scene;
  Transform& root = scene.CreateObject("root").GetTransform();
  Transform& middle = scene.CreateObject("middle", &root).GetTransform();
  Transform& leaf = scene.CreateObject("leaf", &middle).GetTransform();
  Transform& other = scene.CreateObject("other").GetTransform();
  other.SetRotation(EulerDegrees({0, 0, 90}));
  const auto expectForward = [&](const glm::vec3& forward) {
    ExpectNear(leaf.Forward(), forward);
    ExpectNear(glm::vec3(leaf.LocalToWorld()[2]), forward);
  };
  expectForward({0, 0, 1});
  root.SetRotation(EulerDegrees({0, 90, 0}));  // the leaf's rotation was read, its matrix too
  expectForward({1, 0, 0});
  (void)middle.Rotation();                     // only the middle's rotation read
  middle.SetLocalRotation(EulerDegrees({0, 90, 0}));
  expectForward({0, 0, -1});
  middle.SetParent(&other, true);              // the world placement stays
  expectForward({0, 0, -1});
  other.SetRotation(EulerDegrees({0, 90, 0}));  // a turn about z no more, a quarter about y
  expectForward({-1, 0, 0});
}

TEST(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
  Scene scene;
  Transform& a = scene.CreateObject("a").GetTransform();
  Transform& b = scene.CreateObject("b").GetTransform();
  Transform& c = scene.CreateObject("c").GetTransform();
  a.SetPosition({5, 0, 0});
  a.SetRotation(EulerDegrees({0, 45, 0}));
  c.SetPosition({1, 2, 3});
  glm::quat before = c.Rotation();
  ASSERT_TRUE(c.SetParent(&a));
  ExpectNear(c.Position(), {1, 2, 3});
  // A quaternion and its negation are the same rotation, hence the absolute value.
  EXPECT_NEAR(glm::abs(glm::dot(c.Rotation(), before)), 1.f, 1e-5f);
  ASSERT_TRUE(c.SetParent(&b, false));
  // With false the local values are kept; b sits unrotated at the origin, so world and local
  // positions agree.
  ExpectNear(c.Position(), c.LocalPosition());
  EXPECT_EQ(scene.Roots().size(), 2u);
  // Since c is already under b, the call is refused and the hierarchy stays as it was.
  EXPECT_FALSE(b.SetParent(&c));  // no cycles
  EXPECT_EQ(b.Find("c"), &c);
}

TEST(TransformTest, LookAtAndEulerRoundTrip) {
  Scene scene;
  Transform& t = scene.CreateObject("t").GetTransform();
  t.SetPosition({0, 0, 0});
  t.LookAt({10, 0, 0});
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.Right(), {0, 0, -1});
  t.SetEulerAngles({30, 60, 10});
  ExpectNear(t.EulerAngles(), {30, 60, 10});
}

TEST(TransformTest, ReparentingUpdatesActiveInHierarchy) {
  Scene scene;
  SceneObject& off = scene.CreateObject("off");
  off.SetActive(false);
  SceneObject& o = scene.CreateObject("o");
  o.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(o.ActiveInHierarchy());
  // A null parent makes o a root again, and its own flag, on throughout, decides alone.
  o.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(o.ActiveInHierarchy());
}

}  // namespace
}  // namespace sj
