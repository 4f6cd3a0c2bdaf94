// Splines through transform control points, and the tube mesh built along them.
#include "platform/render/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/render/spline_mesh.h"

namespace sj {
namespace {

// Each component is checked by itself, so the tolerance bounds every axis and not the distance. A
// failure is reported at these lines, not at the caller's.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// gtest builds a new fixture for each test, so the scene and the point list start empty. Tests
// move control points and read the spline back directly; a frame is run only where destruction,
// automatic tube builds or rendering are being checked.
class SplineTest : public ::testing::Test {
 protected:
  // A spline whose control points are children at the given local positions.
  Spline& MakeSpline(const std::vector<glm::vec3>& local) {
    SceneObject& root = scene.CreateObject("spline");
    for (const glm::vec3& p : local) {
      SceneObject& point = scene.CreateObject("point", &root.GetTransform());
      point.GetTransform().SetLocalPosition(p);
      // The list grows across calls: after one spline of three points, the points of the next
      // start at index 3.
      points.push_back(&point.GetTransform());
    }
    // No point list is handed over; the spline takes the children of its own object as control
    // points.
    return root.AddComponent<Spline>();
  }
  // Start, middle pushed sideways, end: a hook.
  Spline& Hook() { return MakeSpline({{0, 0, 0}, {3, 0, 5}, {0, 0, 10}}); }
  Spline& Straight() { return MakeSpline({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}); }

  Scene scene;
  std::vector<Transform*> points;
};

// Three points put the middle one at parameter 0.5. Straight segments would give x = 1.5 at
// parameter 0.25, so the strict lower bound at the end tells a curve from a polyline.
TEST_F(SplineTest, PassesThroughItsPointsWithTheMiddleHalfWay) {
  Spline& spline = Hook();
  ExpectNear(spline.Position(0.f), {0, 0, 0});
  ExpectNear(spline.Position(0.5f), {3, 0, 5});
  ExpectNear(spline.Position(1.f), {0, 0, 10});
  ExpectNear(spline.Position(-1.f), {0, 0, 0});  // clamped
  // The arc bends smoothly: at the middle it runs parallel to the chord.
  ExpectNear(spline.Tangent(0.5f), {0, 0, 1});
  EXPECT_GT(spline.Position(0.25f).x, 1.5f);  // bulges toward the middle point all the way
  EXPECT_LT(spline.Position(0.25f).x, 3.f);
}

TEST_F(SplineTest, WorldFormsGoThroughTheSplinesTransform) {
  Spline& spline = Straight();
  Transform& t = spline.GetTransform();
  t.SetPosition({1, 2, 3});
  t.SetRotation(EulerDegrees({0, 90, 0}));  // +Z turns to +X
  t.SetLocalScale(glm::vec3(2.f));
  // The local end (0, 0, 10) doubles to (0, 0, 20), turns to (20, 0, 0) and moves by (1, 2, 3).
  ExpectNear(spline.PositionWorld(1.f), {21, 2, 3});
  ExpectNear(spline.TangentWorld(0.3f), {1, 0, 0});
  // World (11, 5, 3) less the position is (10, 3, 0). Undoing the turn and the scale gives local y
  // = 1.5 and z = 5, whose foot is half way along.
  EXPECT_NEAR(spline.NearestParameterWorld({11, 5, 3}), 0.5f, 1e-3f);
  EXPECT_NEAR(spline.Length(), 10.f, 1e-3f);  // lengths are local
}

TEST_F(SplineTest, ReferencedPointsAnywhereInTheSceneAreTakenInLocalSpace) {
  SceneObject& root = scene.CreateObject("spline");
  root.GetTransform().SetPosition({0, 0, 100});
  auto& spline = root.AddComponent<Spline>();
  std::vector<Transform*> list;
  for (float z : {100.f, 104.f, 108.f}) {
    Transform& p = scene.CreateObject("p").GetTransform();
    p.SetPosition({0, 1, z});
    list.push_back(&p);
  }
  // These points are not children of the spline. It stands at z = 100, so world z 100, 104 and 108
  // become local 0, 4 and 8; without that conversion PositionWorld would add the offset a second
  // time.
  spline.SetControlPoints(list);
  ExpectNear(spline.Position(0.f), {0, 1, 0});
  ExpectNear(spline.PositionWorld(1.f), {0, 1, 108});

  scene.Destroy(list[2]->Object());  // a point that goes away is skipped
  // A frame passes before the checks, so they don't require the point to drop out within the
  // Destroy call itself.
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(spline.ControlPointCount(), 2);
  ExpectNear(spline.Position(1.f), {0, 1, 4});
}

TEST_F(SplineTest, NearestParameterFindsPointsOnAndOffTheCurve) {
  Spline& spline = Hook();
  for (float t : {0.f, 0.1f, 0.3f, 0.5f, 0.77f, 1.f})
    EXPECT_NEAR(spline.NearestParameter(spline.Position(t)), t, 1e-3f) << t;
  // Beyond either end the ends are nearest.
  EXPECT_EQ(spline.NearestParameter({0, 0, -5}), 0.f);
  EXPECT_EQ(spline.NearestParameter({0, 0, 20}), 1.f);
  // Off the curve: the foot of the perpendicular.
  Spline& straight = Straight();
  // The foot of (4, 2, 2.5) on the Z axis is (0, 0, 2.5), a quarter of the length 10.
  EXPECT_NEAR(straight.NearestParameter({4, 2, 2.5f}), 0.25f, 1e-3f);
  // Outside the hook's bulge the middle is nearest.
  EXPECT_NEAR(spline.NearestParameter({8, 0, 5}), 0.5f, 1e-3f);
}

TEST_F(SplineTest, DistanceAndParameterConvertBothWays) {
  Spline& straight = Straight();
  EXPECT_NEAR(straight.Length(), 10.f, 1e-4f);
  EXPECT_NEAR(straight.ParameterToDistance(0.5f), 5.f, 1e-4f);
  EXPECT_NEAR(straight.DistanceToParameter(2.5f), 0.25f, 1e-4f);

  Spline& hook = Hook();
  EXPECT_GT(hook.Length(), 10.f);
  for (float t : {0.f, 0.05f, 0.3f, 0.5f, 0.64f, 0.99f, 1.f})
    EXPECT_NEAR(hook.DistanceToParameter(hook.ParameterToDistance(t)), t, 1e-4f) << t;
  // The distances are true lengths along the curve, checked against a fine polyline.
  float polyline = 0.f;
  glm::vec3 previous = hook.Position(0.f);
  // A sum of chords approaches the arc length from below. At 4000 steps the shortfall is tiny, and
  // the tolerance of 2e-3 also takes up the rounding of the long float sum.
  for (int i = 1; i <= 4000; ++i) {
    const float t = static_cast<float>(i) / 4000.f;
    polyline += glm::length(hook.Position(t) - previous);
    previous = hook.Position(t);
    // Step 1400 is t = 0.35, between two control points, so a conversion that is right only at the
    // points would fail here.
    if (i == 1400) {
      EXPECT_NEAR(hook.ParameterToDistance(t), polyline, 2e-3f);
    }
  }
  EXPECT_NEAR(hook.Length(), polyline, 2e-3f);
  // Clamped at the ends; the far end is exactly 1 (movers compare against it).
  EXPECT_EQ(hook.DistanceToParameter(-3.f), 0.f);
  EXPECT_EQ(hook.DistanceToParameter(hook.Length()), 1.f);
  EXPECT_EQ(hook.DistanceToParameter(hook.Length() + 5.f), 1.f);
  EXPECT_EQ(hook.ParameterToDistance(2.f), hook.Length());
}

TEST_F(SplineTest, MovingAPointRebuildsTheCurveAndNothingElseDoes) {
  Spline& spline = Straight();
  const auto version = spline.ShapeVersion();
  spline.GetTransform().SetPosition({5, 5, 5});  // the whole spline moving keeps its shape
  EXPECT_EQ(spline.ShapeVersion(), version);
  EXPECT_NEAR(spline.Length(), 10.f, 1e-4f);

  // No frame runs between this move and the reads below, so the spline has to notice a moved point
  // when it is queried.
  points[2]->SetLocalPosition({0, 0, 20});
  EXPECT_NE(spline.ShapeVersion(), version);
  EXPECT_NEAR(spline.Length(), 20.f, 1e-3f);
  ExpectNear(spline.Position(1.f), {0, 0, 20});
}

TEST_F(SplineTest, DegenerateSplinesStayFinite) {
  Spline& one = MakeSpline({{1, 2, 3}});
  ExpectNear(one.Position(0.7f), {1, 2, 3});
  EXPECT_EQ(one.Length(), 0.f);
  EXPECT_EQ(one.NearestParameter({9, 9, 9}), 0.f);
  Spline& same = MakeSpline({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  ExpectNear(same.Position(0.5f), {1, 1, 1});
  EXPECT_EQ(same.Length(), 0.f);
  // Coincident points leave no direction to normalise, so the tangent falls back to +Z; dividing
  // by the zero length would give NaN.
  ExpectNear(same.Tangent(0.5f), {0, 0, 1});
}

// --- Tube mesh ---------------------------------------------------------------------------------

class SplineTubeTest : public SplineTest {
 protected:
  // Path stays unset, so the tube uses the spline on its own object. Settings can be written after
  // AddComponent because adding builds nothing: the automatic refresh test counts exactly one
  // build after the first frame.
  SplineTubeMesh& MakeTube(Spline& spline, int sides = 8, int segments = 10) {
    auto& tube = spline.Object().AddComponent<SplineTubeMesh>();
    tube.CrossSection.Sides = sides;
    tube.CrossSection.Radius = 0.5f;
    tube.Extrusion.LengthSegments = segments;
    return tube;
  }
  // The mesh is dereferenced without a check, so call this after a Refresh or a frame, and call it
  // again after a rebuild instead of keeping the old reference.
  const MeshData& Data(SplineTubeMesh& tube) { return tube.GetMesh()->Data(); }
};

TEST_F(SplineTubeTest, CountsAndSubmeshesOfBodyAndCaps) {
  auto& tube = MakeTube(Straight());
  tube.Refresh();
  const MeshData& m = Data(tube);
  // 11 rings of 8 sides and a seam vertex; each cap a centre and 8 rim vertices.
  EXPECT_EQ(m.Positions.size(), 11u * 9u + 2u * 9u);
  EXPECT_EQ(m.Normals.size(), m.Positions.size());
  EXPECT_EQ(m.UVs.size(), m.Positions.size());
  ASSERT_EQ(m.Submeshes.size(), 3u);
  // The body has 10 x 8 = 80 quads of two triangles each, which makes 480 indices; each cap adds
  // 24.
  EXPECT_EQ(m.Submeshes[SplineTubeMesh::kBodySubmesh].IndexCount, 10u * 8u * 6u);
  EXPECT_EQ(m.Submeshes[SplineTubeMesh::kStartCapSubmesh].IndexCount, 8u * 3u);
  EXPECT_EQ(m.Submeshes[SplineTubeMesh::kEndCapSubmesh].IndexCount, 8u * 3u);
  EXPECT_EQ(m.Submeshes[2].FirstIndex + m.Submeshes[2].IndexCount, m.Indices.size());
  for (std::uint32_t i : m.Indices) ASSERT_LT(i, m.Positions.size());

  tube.Caps.End = false;  // the slot stays, empty
  tube.Refresh();
  EXPECT_EQ(Data(tube).Positions.size(), 11u * 9u + 9u);
  ASSERT_EQ(Data(tube).Submeshes.size(), 3u);
  EXPECT_EQ(Data(tube).Submeshes[SplineTubeMesh::kEndCapSubmesh].IndexCount, 0u);
}

TEST_F(SplineTubeTest, SurfaceSitsAtTheRadiusAndFacesOutward) {
  auto& tube = MakeTube(Hook(), 12, 16);
  tube.Extrusion.ScaleX = 2.f;  // uniform by default: the tube is 2 x 0.5 thick
  tube.Refresh();
  const MeshData& m = Data(tube);
  const Spline& spline = *tube.Object().GetComponent<Spline>();
  const auto& body = m.Submeshes[SplineTubeMesh::kBodySubmesh];
  // The cross product of two edges shows which way the winding faces. A positive dot product with
  // the vector from the curve to the triangle's centre means it faces out, also where the tube
  // bends.
  for (std::uint32_t i = body.FirstIndex; i < body.FirstIndex + body.IndexCount; i += 3) {
    const glm::vec3 a = m.Positions[m.Indices[i]];
    const glm::vec3 b = m.Positions[m.Indices[i + 1]];
    const glm::vec3 c = m.Positions[m.Indices[i + 2]];
    const glm::vec3 centroid = (a + b + c) / 3.f;
    const glm::vec3 axis = spline.Position(spline.NearestParameter(centroid));
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), centroid - axis), 0.f) << "triangle " << i / 3;
  }
  // 16 segments give 17 rings of 12 + 1 vertices. These 221 come first in the buffer, ahead of the
  // caps.
  for (std::size_t v = 0; v < 17u * 13u; ++v) {
    const glm::vec3 p = m.Positions[v];
    const glm::vec3 axis = spline.Position(spline.NearestParameter(p));
    ASSERT_NEAR(glm::length(p - axis), 1.f, 0.02f) << "vertex " << v;
    ASSERT_GT(glm::dot(m.Normals[v], p - axis), 0.99f) << "vertex " << v;
  }
  // The caps face away from the tube along its ends.
  auto capNormal = [&](int submesh) {
    const auto& cap = m.Submeshes[submesh];
    const glm::vec3 a = m.Positions[m.Indices[cap.FirstIndex]];
    const glm::vec3 b = m.Positions[m.Indices[cap.FirstIndex + 1]];
    const glm::vec3 c = m.Positions[m.Indices[cap.FirstIndex + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
  };
  // The tangent at the start points into the tube, so the start cap is compared with its negative.
  EXPECT_GT(glm::dot(capNormal(SplineTubeMesh::kStartCapSubmesh), -spline.Tangent(0.f)), 0.99f);
  EXPECT_GT(glm::dot(capNormal(SplineTubeMesh::kEndCapSubmesh), spline.Tangent(1.f)), 0.99f);
  // UVs run along the length.
  EXPECT_EQ(m.UVs[0].y, 0.f);
  EXPECT_NEAR(m.UVs[16u * 13u].y, 1.f, 1e-5f);
}

TEST_F(SplineTubeTest, ScaleMultipliesTheThicknessAndAGivenProfileWorksEitherWinding) {
  auto& tube = MakeTube(Straight());
  tube.Extrusion.ScaleX *= 2.f;
  tube.Extrusion.ScaleX *= 2.f;  // twice doubled: four times as thick
  // A clockwise square.
  tube.CrossSection.Profile = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  tube.Refresh();
  const MeshData& m = Data(tube);
  // The four profile points replace both the 8 sides and the 0.5 radius: a ring has 4 + 1
  // vertices, 65 in all, and a coordinate of 1 scaled by 4 reaches 4, not 2.
  EXPECT_EQ(m.Positions.size(), 11u * 5u + 2u * 5u);
  EXPECT_NEAR(m.LocalBounds.Max.x, 4.f, 1e-4f);
  EXPECT_NEAR(m.LocalBounds.Min.y, -4.f, 1e-4f);
  const auto& body = m.Submeshes[0];
  for (std::uint32_t i = body.FirstIndex; i < body.FirstIndex + body.IndexCount; i += 3) {
    const glm::vec3 a = m.Positions[m.Indices[i]];
    const glm::vec3 b = m.Positions[m.Indices[i + 1]];
    const glm::vec3 c = m.Positions[m.Indices[i + 2]];
    const glm::vec3 centroid = (a + b + c) / 3.f;
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), glm::vec3(centroid.x, centroid.y, 0)), 0.f);
  }
}

TEST_F(SplineTubeTest, AutomaticRefreshFollowsTheCurveUntilSwitchedOff) {
  auto& tube = MakeTube(Straight());
  scene.RunFrame(1.f / 60.f);
  ASSERT_EQ(tube.BuildCount(), 1);
  EXPECT_NEAR(Data(tube).LocalBounds.Max.z, 10.f, 1e-4f);
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(tube.BuildCount(), 1);  // nothing moved: nothing rebuilt

  points[2]->SetLocalPosition({0, 0, 12});
  scene.RunFrame(1.f / 60.f);
  EXPECT_NEAR(Data(tube).LocalBounds.Max.z, 12.f, 1e-4f);

  tube.AutoRefresh = false;
  points[2]->SetLocalPosition({0, 0, 15});
  // The count is taken after the point has moved to 15, so an unchanged count and bounds still at
  // 12 show that the move was ignored.
  const int builds = tube.BuildCount();
  for (int i = 0; i < 5; ++i) scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(tube.BuildCount(), builds);
  EXPECT_NEAR(Data(tube).LocalBounds.Max.z, 12.f, 1e-4f);

  tube.Refresh();  // one refresh on demand
  EXPECT_NEAR(Data(tube).LocalBounds.Max.z, 15.f, 1e-4f);
}

TEST_F(SplineTubeTest, VerticesAreInTheTubesOwnSpaceWhenTheSplineLivesElsewhere) {
  Spline& spline = Straight();
  spline.GetTransform().SetPosition({10, 0, 0});
  SceneObject& holder = scene.CreateObject("arm");
  holder.GetTransform().SetPosition({0, 0, 0});
  auto& tube = holder.AddComponent<SplineTubeMesh>();
  tube.Path = Ref<Spline>(&spline);
  tube.Refresh();
  // The holder stands at the origin and the spline at x = 10, so the tube's own space must show
  // 10. Positions left in the spline's space would centre on 0.
  EXPECT_NEAR(tube.GetMesh()->Data().LocalBounds.Center().x, 10.f, 1e-4f);
  // Hiding the tube with a zero scale somewhere else never breaks the build.
  spline.GetTransform().SetLocalScale(glm::vec3(0.f));
  tube.Refresh();
  for (const glm::vec3& p : tube.GetMesh()->Data().Positions) ASSERT_TRUE(std::isfinite(p.x));
}

TEST_F(SplineTubeTest, TheRendererDrawsBodyAndCapsWithTheirOwnMaterials) {
  SplineMeshUpdater::Of(scene);  // before the renderer, as the app adds them
  auto& render = scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
  SceneObject& eye = scene.CreateObject("camera");
  eye.GetTransform().SetPosition({0, 0, -10});
  eye.AddComponent<Camera>();

  Spline& spline = Straight();
  auto& renderer = spline.Object().AddComponent<MeshRenderer>();
  std::vector<std::shared_ptr<Material>> materials{Material::Create(), Material::Create(),
                                                   Material::Create()};
  renderer.SetSharedMaterials(materials);
  // Nothing calls Refresh here, so the one frame below has to build the tube before the renderer
  // collects its draw items.
  MakeTube(spline);
  scene.RunFrame(1.f / 60.f);

  const RenderFrame& frame = render.LastFrame();
  std::vector<const Material*> drawn;
  for (const DrawItem& item : frame.Opaque)
    if (item.Source == &renderer && item.IndexCount > 0) drawn.push_back(item.MaterialToUse);
  ASSERT_EQ(drawn.size(), 3u);  // the same frame the tube was built in
  // Three draws with all three distinct materials among them means one draw per material; their
  // order is left open.
  for (const auto& m : materials)
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), m.get()), drawn.end());
}

}  // namespace
}  // namespace sj
