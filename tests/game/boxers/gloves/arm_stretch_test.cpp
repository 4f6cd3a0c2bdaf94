// The mesh stretcher that bends the second arm, and the adaptor that feeds it a spline.
#include "game/boxers/gloves/mesh_stretch_utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/boxers/gloves/spline_mesh_stretch_adaptor.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60;
constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what,
                std::size_t index) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what << " " << index;
  EXPECT_NEAR(a.y, b.y, tolerance) << what << " " << index;
  EXPECT_NEAR(a.z, b.z, tolerance) << what << " " << index;
}

// A tube along one axis: `rings` rings of `sides` vertices with radial normals, from `start`
// to start + length on the axis. Ring i sits at start + length * i / (rings - 1).
MeshData RingedTube(int axis, int rings, int sides, float radius, float start, float length) {
  MeshData mesh;
  const int across1 = (axis + 1) % 3, across2 = (axis + 2) % 3;
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      const float angle = 2.f * kPi * static_cast<float>(j) / static_cast<float>(sides);
      glm::vec3 n(0.f);
      n[across1] = std::cos(angle);
      n[across2] = std::sin(angle);
      glm::vec3 p = n * radius;
      p[axis] = start + length * static_cast<float>(i) / static_cast<float>(rings - 1);
      mesh.Positions.push_back(p);
      mesh.Normals.push_back(n);
    }
  }
  for (int i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const auto a = static_cast<std::uint32_t>(i * sides + j);
      const auto b = static_cast<std::uint32_t>(i * sides + (j + 1) % sides);
      const auto s = static_cast<std::uint32_t>(sides);
      mesh.Indices.insert(mesh.Indices.end(), {a, a + s, b, a + s, b + s, b});
    }
  return mesh;
}

class StretchTest : public ::testing::Test {
 protected:
  MeshStretchUtility& MakeStretcher(MeshData data, int resolution = 8, int axis = 1) {
    SceneObject& o = scene.CreateObject("arm mesh");
    shared = Mesh::Create(std::move(data), "arm");
    o.AddComponent<MeshRenderer>(shared, nullptr);
    auto& stretcher = o.AddComponent<MeshStretchUtility>();
    stretcher.SetAxisIndex(axis);
    stretcher.SetResolution(resolution);
    return stretcher;
  }
  const MeshData& Deformed(MeshStretchUtility& s) { return s.GetMesh()->Data(); }

  Scene scene;
  std::shared_ptr<Mesh> shared;
};

// A straight curve with an even parameter, along the mesh's own axis, of a given length. The
// object sits turned and moved in the world: the curve is given in world space and must be
// brought into the object's space.
struct IdentityCase {
  int axis;
  int resolution;
  bool reversed;  // vertices stored from the far end back: not in order along the axis
};
class StraightStretchTest : public StretchTest,
                            public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(StraightStretchTest, OwnLengthKeepsTheShapeAndTwiceTheLengthDoublesTheSlices) {
  const auto [axis, resolution, reversed] = GetParam();
  // Rings at the slice borders too: each border vertex must land where both neighbours put it.
  MeshData tube = RingedTube(axis, 17, 6, 0.3f, -0.5f, 2.f);
  if (reversed) {
    std::reverse(tube.Positions.begin(), tube.Positions.end());
    std::reverse(tube.Normals.begin(), tube.Normals.end());
  }
  auto& stretcher = MakeStretcher(std::move(tube), resolution, axis);
  Transform& t = stretcher.GetTransform();
  t.SetPosition({4.f, 1.f, -2.f});
  t.SetRotation(EulerDegrees({20.f, 70.f, -10.f}));
  const glm::vec3 axisDir = [&] {
    glm::vec3 d(0.f);
    d[axis] = 1.f;
    return d;
  }();
  const glm::vec3 startLocal(0.2f, -0.1f, 0.4f);
  const auto original = stretcher.OriginalVertices();
  const auto normals = stretcher.OriginalNormals();

  for (float factor : {1.f, 2.f}) {
    stretcher.SetSpline([&, factor](float u) {
      return t.TransformPoint(startLocal + axisDir * (2.f * factor * u));
    });
    stretcher.ManualUpdate();
    const MeshData& m = Deformed(stretcher);
    ASSERT_EQ(m.Positions.size(), original.size());
    for (std::size_t v = 0; v < original.size(); ++v) {
      // Moved so that the start (axis coordinate -0.5) lies on the curve's first point; along
      // the axis each slice is `factor` times as long, across it nothing changes.
      glm::vec3 expected = original[v] - axisDir * original[v][axis] + startLocal;
      expected += axisDir * ((original[v][axis] + 0.5f) * factor);
      ExpectNear(m.Positions[v], expected, 1e-4f, "vertex", v);
      ExpectNear(m.Normals[v], normals[v], 1e-4f, "normal", v);
    }
    const glm::vec3 size = m.LocalBounds.Size();
    EXPECT_NEAR(size[axis], 2.f * factor, 1e-4f);  // bounds follow the new shape
    EXPECT_NEAR(size[(axis + 1) % 3], 0.6f, 1e-3f);
  }
  // The renderer's shared mesh (which other arms may show) is untouched.
  EXPECT_EQ(shared->Vertices(), original);
}

INSTANTIATE_TEST_SUITE_P(AxesAndResolutions, StraightStretchTest,
                         ::testing::Values(IdentityCase{1, 1, false}, IdentityCase{1, 4, false},
                                           IdentityCase{1, 16, false}, IdentityCase{0, 8, false},
                                           IdentityCase{2, 3, false}, IdentityCase{1, 4, true},
                                           IdentityCase{0, 7, true}));

TEST_F(StretchTest, RadiusCurveThinsEachSliceByItsStartValueAndBordersBelongToTheEarlierSlice) {
  // Rings every 0.25 along y in 0..2; four slices of 0.5, so every second ring is on a border.
  auto& stretcher = MakeStretcher(RingedTube(1, 9, 4, 1.f, 0.f, 2.f), 4);
  stretcher.SetRadiusCurve(FloatCurve::Linear(1.f, 0.5f));
  stretcher.SetSpline([](float u) { return glm::vec3(0.f, 2.f * u, 0.f); });
  stretcher.ManualUpdate();
  const MeshData& m = Deformed(stretcher);
  // Slice starts at 0, 0.25, 0.5, 0.75 of the length: radii 1, 0.875, 0.75, 0.625. Ring 0
  // (y 0) and ring 2 (y 0.5, the first border) are in slice 0; rings 3, 4 in slice 1...
  const float ringRadius[9] = {1.f, 1.f, 1.f, 0.875f, 0.875f, 0.75f, 0.75f, 0.625f, 0.625f};
  for (int ring = 0; ring < 9; ++ring)
    for (int j = 0; j < 4; ++j) {
      const glm::vec3 p = m.Positions[static_cast<std::size_t>(ring * 4 + j)];
      EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), ringRadius[ring], 1e-5f) << "ring " << ring;
      EXPECT_NEAR(p.y, 0.25f * static_cast<float>(ring), 1e-5f) << "ring " << ring;
    }
}

TEST_F(StretchTest, NormalsLeaningAlongTheAxisFollowTheStretchAtTheirTip) {
  MeshData data = RingedTube(1, 5, 6, 0.5f, 0.f, 1.f);
  for (glm::vec3& n : data.Normals) n = glm::normalize(n + glm::vec3(0.f, 1.f, 0.f));
  auto& stretcher = MakeStretcher(data, 2);
  stretcher.SetRadiusCurve(FloatCurve::Constant(0.5f));
  stretcher.SetSpline([](float u) { return glm::vec3(0.f, 3.f * u, 0.f); });  // three times long
  stretcher.ManualUpdate();
  const MeshData& m = Deformed(stretcher);
  for (std::size_t v = 0; v < data.Normals.size(); ++v) {
    // map(p + n) - map(p) = n with x and z halved and y tripled.
    const glm::vec3 n = data.Normals[v];
    ExpectNear(m.Normals[v], glm::normalize(glm::vec3(0.5f * n.x, 3.f * n.y, 0.5f * n.z)), 1e-4f,
               "normal", v);
  }
}

// A quarter circle in the XY plane from the origin, starting along +Y and turning toward +X.
glm::vec3 QuarterArc(float u, float arcRadius) {
  const float angle = u * kPi / 2.f;
  return {arcRadius * (1.f - std::cos(angle)), arcRadius * std::sin(angle), 0.f};
}

TEST_F(StretchTest, BentCurveLaysEachSliceAcrossItsChordWithSaneNormals) {
  constexpr int kSlices = 8;
  constexpr float kArc = 2.f;
  auto& stretcher = MakeStretcher(RingedTube(1, 33, 8, 0.2f, 0.f, 1.f), kSlices);
  stretcher.SetSpline([](float u) { return QuarterArc(u, kArc); });
  stretcher.ManualUpdate();
  const MeshData& m = Deformed(stretcher);
  const auto& original = stretcher.OriginalVertices();
  const auto& normals = stretcher.OriginalNormals();
  for (std::size_t v = 0; v < original.size(); ++v) {
    const float y = original[v].y;
    // Border vertices belong to the earlier slice.
    const int s = std::max(0, static_cast<int>(std::ceil(y * kSlices - 1e-4f)) - 1);
    const glm::vec3 a = QuarterArc(static_cast<float>(s) / kSlices, kArc);
    const glm::vec3 b = QuarterArc(static_cast<float>(s + 1) / kSlices, kArc);
    const glm::vec3 dir = glm::normalize(b - a);
    const float along = y * kSlices - static_cast<float>(s);  // 0..1 through the slice
    const glm::vec3 rel = m.Positions[v] - a;
    // Along the chord in proportion, and across it at the tube's radius: the cross-section
    // stands perpendicular to its slice's chord.
    EXPECT_NEAR(glm::dot(rel, dir), along * glm::length(b - a), 1e-4f) << "vertex " << v;
    EXPECT_NEAR(glm::length(rel - dir * glm::dot(rel, dir)), 0.2f, 1e-4f) << "vertex " << v;
    // The side normals stay unit, across the chord, pointing outward; z stays as it was.
    const glm::vec3 n = m.Normals[v];
    EXPECT_NEAR(glm::length(n), 1.f, 1e-4f) << "normal " << v;
    EXPECT_NEAR(glm::dot(n, dir), 0.f, 1e-4f) << "normal " << v;
    EXPECT_GT(glm::dot(n, rel), 0.19f) << "normal " << v;
    EXPECT_NEAR(n.z, normals[v].z, 1e-4f) << "normal " << v;
  }
  // The far end reaches the curve's end.
  const glm::vec3 tipCentre = (m.Positions[32 * 8] + m.Positions[32 * 8 + 4]) * 0.5f;
  ExpectNear(tipCentre, QuarterArc(1.f, kArc), 1e-4f, "tip", 0);
}

TEST_F(StretchTest, DegenerateCurvesKeepEverythingFinite) {
  auto& stretcher = MakeStretcher(primitives::Capsule(0.25f, 1.5f, 12, 4), 6);
  auto finite = [&] {
    const MeshData& m = Deformed(stretcher);
    for (std::size_t v = 0; v < m.Positions.size(); ++v) {
      if (!std::isfinite(m.Positions[v].x + m.Positions[v].y + m.Positions[v].z)) return false;
      if (std::abs(glm::length(m.Normals[v]) - 1.f) > 1e-3f) return false;
    }
    return true;
  };
  // Every curve point the same.
  stretcher.SetSpline([](float) { return glm::vec3(1.f, 2.f, 3.f); });
  stretcher.ManualUpdate();
  EXPECT_TRUE(finite());
  // Squashed to a disc there: the length goes, the cross-section stays.
  EXPECT_NEAR(Deformed(stretcher).LocalBounds.Size().y, 0.f, 1e-5f);
  EXPECT_NEAR(Deformed(stretcher).LocalBounds.Size().x, 0.5f, 1e-3f);
  // Turned right round (the chord opposite the axis): the mesh hangs down, its length kept.
  stretcher.SetSpline([](float u) { return glm::vec3(0.f, -1.5f * u, 0.f); });
  stretcher.ManualUpdate();
  EXPECT_TRUE(finite());
  EXPECT_NEAR(Deformed(stretcher).LocalBounds.Min.y, -1.5f, 1e-3f);
  EXPECT_NEAR(Deformed(stretcher).LocalBounds.Max.y, 0.f, 1e-3f);
  // A curve that doubles back on itself halfway.
  stretcher.SetSpline([](float u) { return glm::vec3(0.f, u < 0.5f ? u : 1.f - u, 0.f); });
  stretcher.ManualUpdate();
  EXPECT_TRUE(finite());
}

TEST_F(StretchTest, WithoutACurveOrAUsableMeshNothingChanges) {
  LogCapture log(scene.GetLog());
  auto& stretcher = MakeStretcher(RingedTube(1, 5, 4, 0.5f, 0.f, 1.f));
  const auto before = Deformed(stretcher).Positions;
  stretcher.ManualUpdate();  // no curve yet
  EXPECT_EQ(Deformed(stretcher).Positions, before);

  // Refused settings keep the last good ones.
  stretcher.SetResolution(0);
  EXPECT_EQ(stretcher.Resolution(), 8);
  EXPECT_TRUE(log.Contains("resolution 0 is below 1"));
  stretcher.SetAxisIndex(3);
  EXPECT_EQ(stretcher.AxisIndex(), 1);
  EXPECT_TRUE(log.Contains("axis index 3"));

  // A curve, then none: the mesh keeps its last shape.
  stretcher.SetSpline([](float u) { return glm::vec3(0.f, 3.f * u, 0.f); });
  stretcher.ManualUpdate();
  const auto stretched = Deformed(stretcher).Positions;
  EXPECT_NE(stretched, before);
  stretcher.SetSpline({});
  EXPECT_FALSE(stretcher.HasSpline());
  stretcher.ManualUpdate();
  EXPECT_EQ(Deformed(stretcher).Positions, stretched);

  // A mesh flat across its axis cannot be stretched: said once, and left alone.
  auto& flat = MakeStretcher(primitives::Plane({1.f, 1.f}));  // in XZ: no extent on Y
  EXPECT_TRUE(log.Contains("has no extent along axis 1"));
  flat.SetSpline([](float u) { return glm::vec3(0.f, u, 0.f); });
  const auto flatBefore = Deformed(flat).Positions;
  flat.ManualUpdate();
  EXPECT_EQ(Deformed(flat).Positions, flatBefore);

  // No renderer: nothing to bend, no crash.
  auto& bare = scene.CreateObject("bare").AddComponent<MeshStretchUtility>();
  EXPECT_TRUE(log.Contains("no mesh renderer with a mesh"));
  bare.SetSpline([](float u) { return glm::vec3(0.f, u, 0.f); });
  bare.ManualUpdate();
  EXPECT_EQ(bare.GetMesh(), nullptr);
}

TEST_F(StretchTest, SortsVerticesAlongTheAxisKeepingTiesInMeshOrder) {
  MeshData data;
  data.Positions = {{0, 3, 0}, {1, 1, 0}, {0, 2, 0}, {2, 1, 0}, {0, 0, 1}};
  auto& stretcher = MakeStretcher(data);
  EXPECT_EQ(stretcher.SortedIndexes(), (std::vector<std::uint32_t>{4, 1, 3, 2, 0}));
  EXPECT_EQ(stretcher.Range(), glm::vec2(0.f, 3.f));
  stretcher.SetAxisIndex(0);
  EXPECT_EQ(stretcher.SortedIndexes(), (std::vector<std::uint32_t>{0, 2, 4, 1, 3}));
  EXPECT_EQ(stretcher.Range(), glm::vec2(0.f, 2.f));
  // A mesh without normals still stretches its positions.
  stretcher.SetSpline([](float u) { return glm::vec3(4.f * u, 0.f, 0.f); });
  stretcher.ManualUpdate();
  EXPECT_NEAR(Deformed(stretcher).LocalBounds.Max.x, 4.f, 1e-5f);
  EXPECT_TRUE(Deformed(stretcher).Normals.empty());
}

TEST_F(StretchTest, ChangingAxisOrReadingTheMeshAgainKeepsTheLoadedShape) {
  auto& stretcher = MakeStretcher(RingedTube(1, 9, 4, 0.5f, 0.f, 1.f), 4);
  const auto loaded = stretcher.OriginalVertices();
  stretcher.SetSpline([](float u) { return glm::vec3(5.f * u, 1.f, 0.f); });  // bent away
  stretcher.ManualUpdate();
  stretcher.SetAxisIndex(0);
  stretcher.SetAxisIndex(1);
  stretcher.Initialize();
  EXPECT_EQ(stretcher.OriginalVertices(), loaded);
  EXPECT_EQ(stretcher.Range(), glm::vec2(0.f, 1.f));
  stretcher.SetSpline([](float u) { return glm::vec3(0.f, u, 0.f); });
  stretcher.ManualUpdate();
  for (std::size_t v = 0; v < loaded.size(); ++v)
    ExpectNear(Deformed(stretcher).Positions[v], loaded[v], 1e-5f, "vertex", v);

  // A new mesh on the renderer is read afresh.
  stretcher.GetComponent<MeshRenderer>()->SharedMesh =
      Mesh::Create(RingedTube(1, 3, 4, 0.5f, 0.f, 3.f), "longer arm");
  stretcher.Initialize();
  EXPECT_EQ(stretcher.Range(), glm::vec2(0.f, 3.f));
  EXPECT_EQ(stretcher.OriginalVertices().size(), 12u);
}

// --- The adaptor --------------------------------------------------------------------------------

class StretchAdaptorTest : public StretchTest {
 protected:
  // Three points along +X, spaced evenly, on their own spline object.
  Spline& MakeSpline(const glm::vec3& start, float length) {
    SceneObject& root = scene.CreateObject("arm spline");
    root.GetTransform().SetPosition(start);
    for (int i = 0; i < 3; ++i) {
      SceneObject& p = scene.CreateObject("point", &root.GetTransform());
      p.GetTransform().SetLocalPosition({length * 0.5f * static_cast<float>(i), 0.f, 0.f});
    }
    return root.AddComponent<Spline>();
  }
  SplineMeshStretchAdaptor& AddAdaptor(MeshStretchUtility& stretcher, Spline& spline) {
    auto& adaptor = stretcher.Object().AddComponent<SplineMeshStretchAdaptor>();
    adaptor.SetSpline(&spline);
    return adaptor;
  }
};

TEST_F(StretchAdaptorTest, FeedsTheStretcherWorldPointsOfTheRemappedSpline) {
  Spline& spline = MakeSpline({1.f, 2.f, 3.f}, 4.f);
  auto& stretcher = MakeStretcher(RingedTube(1, 11, 6, 0.1f, 0.f, 1.f), 8);
  stretcher.GetTransform().SetPosition({-5.f, 0.f, 0.f});
  auto& adaptor = AddAdaptor(stretcher, spline);
  EXPECT_FALSE(stretcher.HasSpline());
  scene.RunFrame(kFrame);  // first frame: the adaptor hands over its curve
  ASSERT_TRUE(stretcher.HasSpline());
  EXPECT_NEAR(glm::length(adaptor.Evaluate(0.5f) - spline.PositionWorld(0.5f)), 0.f, 1e-5f);

  stretcher.ManualUpdate();
  auto ends = [&] {
    const MeshData& m = Deformed(stretcher);
    const Transform& t = stretcher.GetTransform();
    return std::pair{t.TransformPoint((m.Positions[0] + m.Positions[3]) * 0.5f),
                     t.TransformPoint((m.Positions[60] + m.Positions[63]) * 0.5f)};
  };
  auto [first, last] = ends();
  ExpectNear(first, {1.f, 2.f, 3.f}, 1e-4f, "start", 0);
  ExpectNear(last, {5.f, 2.f, 3.f}, 1e-4f, "end", 0);

  // Remapped to the first half of the spline, the arm ends at the middle point.
  adaptor.SetRemap(FloatCurve::Linear(0.f, 0.5f));
  stretcher.ManualUpdate();
  std::tie(first, last) = ends();
  ExpectNear(last, {3.f, 2.f, 3.f}, 1e-4f, "remapped end", 0);

  // Once the adaptor goes, the stretcher has no curve and keeps its shape.
  scene.Destroy(adaptor);
  scene.RunFrame(kFrame);
  EXPECT_FALSE(stretcher.HasSpline());
}

TEST_F(StretchAdaptorTest, MovesIntoTheFrameOfTheLevelBeingPlayed) {
  auto& manager = scene.CreateObject("level manager").AddComponent<LevelManager>();
  manager.SetLevel(3);
  SceneObject& ahead = scene.CreateObject("level 4");
  ahead.AddComponent<LevelInfo>().SetLevel(4);
  SceneObject& current = scene.CreateObject("level 3");
  current.AddComponent<LevelInfo>().SetLevel(3);
  current.GetTransform().SetPosition({0.f, 0.f, 50.f});

  SceneObject& glove = scene.CreateObject("glove");
  glove.GetTransform().SetPosition({2.f, 1.f, 0.f});
  auto& stretcher = MakeStretcher(RingedTube(1, 3, 3, 0.1f, 0.f, 1.f));
  Transform& t = stretcher.GetTransform();
  t.SetParent(&glove.GetTransform(), false);
  t.SetLocalPosition({0.f, 1.f, 0.f});
  t.SetLocalScale(glm::vec3(2.f));
  AddAdaptor(stretcher, MakeSpline({0.f, 0.f, 0.f}, 1.f));
  scene.RunFrame(kFrame);
  EXPECT_EQ(t.Parent(), &current.GetTransform());
  EXPECT_EQ(t.LocalPosition(), glm::vec3(0.f));
  EXPECT_EQ(t.LocalScale(), glm::vec3(1.f));
  EXPECT_NEAR(glm::length(t.Position() - glm::vec3(0.f, 0.f, 50.f)), 0.f, 1e-5f);

  // Outside any level being played the mesh stays where it was put.
  auto& loose = MakeStretcher(RingedTube(1, 3, 3, 0.1f, 0.f, 1.f));
  loose.GetTransform().SetParent(&glove.GetTransform(), false);
  manager.SetLevel(7);
  AddAdaptor(loose, MakeSpline({0.f, 0.f, 0.f}, 1.f));
  scene.RunFrame(kFrame);
  EXPECT_EQ(loose.GetTransform().Parent(), &glove.GetTransform());
  EXPECT_TRUE(loose.HasSpline());
}

}  // namespace
}  // namespace sj
