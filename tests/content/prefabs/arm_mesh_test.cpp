// The second arm's mesh: its size, order along the arm, closed outward-facing surface, and that
// the stretcher bends it into a sane shape.
#include "content/prefabs/arm_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "game/boxers/gloves/mesh_stretch_utility.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

TEST(ArmMeshTest, LowPolyTaperedTubeInOrderAlongTheArmFacingOutward) {
  const ArmMeshSettings settings;
  const MeshData m = BuildArmMesh(settings);
  EXPECT_GT(m.Positions.size(), 1800u);
  EXPECT_LT(m.Positions.size(), 2200u);
  ASSERT_EQ(m.Normals.size(), m.Positions.size());
  ASSERT_EQ(m.UVs.size(), m.Positions.size());
  ASSERT_EQ(m.Indices.size() % 3, 0u);
  for (std::uint32_t i : m.Indices) ASSERT_LT(i, m.Positions.size());

  EXPECT_NEAR(m.LocalBounds.Min.y, 0.f, 1e-6f);
  EXPECT_NEAR(m.LocalBounds.Max.y, settings.Length, 1e-6f);
  EXPECT_LE(m.LocalBounds.Max.x, settings.ShoulderRadius + 1e-6f);
  for (std::size_t v = 1; v < m.Positions.size(); ++v)
    ASSERT_LE(m.Positions[v - 1].y, m.Positions[v].y) << "vertex " << v;
  // Thinner at the wrist than at the shoulder.
  auto radiusAt = [&](std::size_t v) {
    return glm::length(glm::vec2(m.Positions[v].x, m.Positions[v].z));
  };
  EXPECT_GT(radiusAt(1), radiusAt(m.Positions.size() - 1) + 0.005f);

  // Every triangle faces away from the arm's axis (the end caps along it), and so do the
  // normals of its corners.
  for (std::size_t i = 0; i < m.Indices.size(); i += 3) {
    const glm::vec3 a = m.Positions[m.Indices[i]], b = m.Positions[m.Indices[i + 1]],
                    c = m.Positions[m.Indices[i + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    const glm::vec3 centroid = (a + b + c) / 3.f;
    glm::vec3 out(centroid.x, 0.f, centroid.z);
    if (std::abs(face.y) > std::abs(face.x) + std::abs(face.z))  // a cap
      out = glm::vec3(0.f, centroid.y < settings.Length * 0.5f ? -1.f : 1.f, 0.f);
    ASSERT_GT(glm::dot(face, out), 0.f) << "triangle " << i / 3;
    for (int k = 0; k < 3; ++k)
      ASSERT_GT(glm::dot(m.Normals[m.Indices[i + k]], glm::normalize(face)), 0.5f)
          << "triangle " << i / 3;
  }
  for (const glm::vec3& n : m.Normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-5f);
}

TEST(ArmMeshTest, BendsAlongAHookWithUnitNormalsAndItsEndsOnTheCurve) {
  Scene scene;
  SceneObject& o = scene.CreateObject("arm");
  o.AddComponent<MeshRenderer>(Mesh::Create(BuildArmMesh(), "arm"), nullptr);
  auto& stretcher = o.AddComponent<MeshStretchUtility>();
  auto hook = [](float u) {
    const float angle = u * std::numbers::pi_v<float>;
    return glm::vec3(0.4f * std::sin(angle), 1.f, 0.8f * u);
  };
  stretcher.SetSpline(hook);
  stretcher.ManualUpdate();
  const MeshData& m = stretcher.GetMesh()->Data();
  for (std::size_t v = 0; v < m.Positions.size(); ++v) {
    ASSERT_TRUE(std::isfinite(m.Positions[v].x + m.Positions[v].y + m.Positions[v].z));
    ASSERT_NEAR(glm::length(m.Normals[v]), 1.f, 1e-4f) << "vertex " << v;
  }
  // The shoulder cap's centre (the first vertex) sits on the curve's start, the wrist cap's
  // (a rim's worth of vertices from the end) on its end.
  const std::size_t wristCentre = m.Positions.size() - (ArmMeshSettings{}.Sides + 1);
  EXPECT_NEAR(glm::length(m.Positions.front() - hook(0.f)), 0.f, 1e-5f);
  EXPECT_NEAR(glm::length(m.Positions[wristCentre] - hook(1.f)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace sj
