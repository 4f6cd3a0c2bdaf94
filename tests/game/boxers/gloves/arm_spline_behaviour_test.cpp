// The two stretching arms: the tube along the throw's spline, and the arm mesh that blends from
// the boxer's bones to the throw.
#include "game/boxers/gloves/glove_arm_spline_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/boxers/gloves/arm_tracker.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour_new.h"
#include "game/boxers/gloves/mesh_stretch_utility.h"
#include "game/boxers/gloves/spline_mesh_stretch_adaptor.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"
#include "platform/render/spline_mesh.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

void RunSeconds(Scene& scene, float seconds) {
  for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) scene.RunFrame(kFrame);
}

// --- First arm: the tube ------------------------------------------------------------------------

// The arm as a template would build it: the arm object carries the behaviour, the spline through
// its three point children and the tube generator; the tube's renderer hangs under MeshParent.
class TubeArmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& o = scene.CreateObject("arm");
    scene.BeginCreation();
    Transform* points[3];
    const char* names[3] = {"start", "middle", "end"};
    for (int i = 0; i < 3; ++i)
      points[i] = &scene.CreateObject(names[i], &o.GetTransform()).GetTransform();
    auto& spline = o.AddComponent<Spline>();
    spline.SetControlPoints({points[0], points[1], points[2]});
    SceneObject& meshParent = scene.CreateObject("mesh parent", &o.GetTransform());
    SceneObject& meshObject = scene.CreateObject("tube", &meshParent.GetTransform());
    renderer = &meshObject.AddComponent<MeshRenderer>();
    tube = &o.AddComponent<SplineTubeMesh>();
    tube->Path = Ref<Spline>(&spline);
    tube->Output = Ref<MeshRenderer>(renderer);
    tube->CrossSection.Radius = 0.1f;
    arm = &o.AddComponent<GloveArmSplineBehaviour>();
    arm->SplineStart = Ref<SceneObject>(&points[0]->Object());
    arm->SplineMiddle = Ref<SceneObject>(&points[1]->Object());
    arm->SplineEnd = Ref<SceneObject>(&points[2]->Object());
    arm->MeshParent = Ref<SceneObject>(&meshParent);
    scene.EndCreation();
    this->spline = &spline;
    this->meshParent = &meshParent.GetTransform();
  }

  // Every body vertex's distance from the spline, as min and max (the mesh is in the tube
  // object's space, whatever scale MeshParent has).
  std::pair<float, float> TubeRadius() {
    const MeshData& m = tube->GetMesh()->Data();
    const auto body = m.Submeshes.at(SplineTubeMesh::kBodySubmesh);
    float lo = 1e9f, hi = 0.f;
    for (std::uint32_t i = body.FirstIndex; i < body.FirstIndex + body.IndexCount; ++i) {
      const glm::vec3 world = tube->GetTransform().TransformPoint(m.Positions[m.Indices[i]]);
      const glm::vec3 onCurve = spline->PositionWorld(spline->NearestParameterWorld(world));
      lo = std::min(lo, glm::length(world - onCurve));
      hi = std::max(hi, glm::length(world - onCurve));
    }
    return {lo, hi};
  }

  Scene scene;
  Spline* spline = nullptr;
  SplineTubeMesh* tube = nullptr;
  MeshRenderer* renderer = nullptr;
  GloveArmSplineBehaviour* arm = nullptr;
  Transform* meshParent = nullptr;
};

TEST_F(TubeArmTest, EachLaunchHidesTheStaleTubeAndShowsTheNewOneATenthOfASecondLater) {
  EXPECT_EQ(arm->Generator(), tube);
  EXPECT_FALSE(tube->AutoRefresh);  // switched off when created, then on by the routine

  for (int launch = 0; launch < 2; ++launch) {
    // The glove launches: the arm's object comes on and its points go to the throw.
    arm->UpdatePositions({0, 1, 0}, {1.f + launch, 1, 2}, {0, 1, 4});
    if (launch > 0) arm->Object().SetActive(true);
    EXPECT_EQ(meshParent->LocalScale(), glm::vec3(0.f));
    EXPECT_TRUE(arm->CanRefresh());
    const int builds = tube->BuildCount();

    RunSeconds(scene, 0.05f);
    EXPECT_EQ(meshParent->LocalScale(), glm::vec3(0.f));
    EXPECT_FALSE(tube->AutoRefresh);
    RunSeconds(scene, 0.07f);
    EXPECT_EQ(meshParent->LocalScale(), glm::vec3(1.f));
    EXPECT_TRUE(tube->AutoRefresh);
    EXPECT_GT(tube->BuildCount(), builds);

    // The tube follows the spline through the new points at the cross-section's radius.
    ExpectNear(spline->PositionWorld(0.5f), {1.f + launch, 1, 2});
    const auto [lo, hi] = TubeRadius();
    EXPECT_NEAR(lo, 0.1f, 2e-3f);
    EXPECT_NEAR(hi, 0.1f, 2e-3f);

    // Arrival: the object goes off and the generator stops refreshing.
    arm->Object().SetActive(false);
    EXPECT_FALSE(tube->AutoRefresh);
  }
}

TEST_F(TubeArmTest, ScaleMultipliersCompoundIntoTheTubesThicknessAndMaterialsDressAllSlots) {
  arm->UpdatePositions({0, 0, 0}, {0.5f, 0, 3}, {0, 0, 6});
  arm->SetSplineScaleXMultiplier(2.f);
  arm->SetSplineScaleXMultiplier(2.f);
  EXPECT_FLOAT_EQ(arm->ScaleXMultiplier(), 2.f);
  EXPECT_FLOAT_EQ(tube->Extrusion.ScaleX, 4.f);
  tube->Refresh();
  const auto [lo, hi] = TubeRadius();
  EXPECT_NEAR(lo, 0.4f, 5e-3f);  // four times the 0.1 cross-section
  EXPECT_NEAR(hi, 0.4f, 5e-3f);

  auto skin = Material::Create();
  arm->UpdateArmMaterial(skin);
  ASSERT_EQ(renderer->SharedMaterials().size(), 3u);
  for (std::size_t slot = 0; slot < 3; ++slot)
    EXPECT_EQ(renderer->SharedMaterialHandle(slot), skin) << "slot " << slot;
}

TEST(TubeArmWithoutGeneratorTest, StoresWhatItIsGivenAndFindsAGeneratorAddedLater) {
  Scene scene;
  SceneObject& o = scene.CreateObject("arm");
  SceneObject& start = scene.CreateObject("start");
  auto& arm = o.AddComponent<GloveArmSplineBehaviour>();
  arm.SplineStart = Ref<SceneObject>(&start);
  arm.SetSplineScaleXMultiplier(3.f);
  arm.UpdateArmMaterial(Material::Create());
  EXPECT_FLOAT_EQ(arm.ScaleXMultiplier(), 3.f);
  EXPECT_EQ(arm.Generator(), nullptr);
  scene.RunFrame(kFrame);

  auto& tube = o.AddComponent<SplineTubeMesh>();
  arm.UpdatePositions({1, 2, 3}, {0, 0, 0}, {0, 0, 0});  // middle and end are not set
  EXPECT_EQ(start.GetTransform().Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(arm.Generator(), &tube);
}

// --- Second arm: the bent arm mesh ---------------------------------------------------------------

// A straight ringed tube along +Y, 1 long, for the arm mesh.
MeshData ArmTube() {
  MeshData mesh;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j < 4; ++j) {
      const float angle = std::numbers::pi_v<float> * 0.5f * static_cast<float>(j);
      const glm::vec3 n(std::cos(angle), 0.f, std::sin(angle));
      mesh.Positions.push_back(n * 0.05f + glm::vec3(0.f, 0.1f * static_cast<float>(i), 0.f));
      mesh.Normals.push_back(n);
    }
  return mesh;
}

class BentArmTest : public ::testing::Test {
 protected:
  // The boxer's arm bones, the arm behaviour with its spline points, and the arm mesh with its
  // stretcher and adaptor.
  void Build(Transform* levelRoot = nullptr) {
    SceneObject& boxer = scene.CreateObject("boxer", levelRoot);
    tracker = &boxer.AddComponent<ArmTracker>();
    Transform** bones[3] = {&tracker->UpperArm, &tracker->Forearm, &tracker->Hand};
    for (int i = 0; i < 3; ++i) {
      SceneObject& bone = scene.CreateObject("bone", &boxer.GetTransform());
      bone.GetTransform().SetPosition(bonePositions[i]);
      *bones[i] = &bone.GetTransform();
    }

    SceneObject& root = scene.CreateObject("arm new", levelRoot);
    scene.BeginCreation();
    Transform* points[3];
    for (int i = 0; i < 3; ++i)
      points[i] = &scene.CreateObject("point", &root.GetTransform()).GetTransform();
    auto& spline = root.AddComponent<Spline>();
    spline.SetControlPoints({points[0], points[1], points[2]});
    SceneObject& meshObject = scene.CreateObject("arm mesh", &root.GetTransform());
    renderer = &meshObject.AddComponent<MeshRenderer>(Mesh::Create(ArmTube(), "arm"), nullptr);
    stretcher = &meshObject.AddComponent<MeshStretchUtility>();
    stretcher->SetResolution(10);
    meshObject.AddComponent<SplineMeshStretchAdaptor>().SetSpline(&spline);
    arm = &root.AddComponent<GloveArmSplineBehaviourNew>();
    arm->ArmTracker = Ref<ArmTracker>(tracker);
    arm->SplineStart = Ref<SceneObject>(&points[0]->Object());
    arm->SplineMiddle = Ref<SceneObject>(&points[1]->Object());
    arm->SplineEnd = Ref<SceneObject>(&points[2]->Object());
    scene.EndCreation();
    this->points[0] = points[0];
    this->points[1] = points[1];
    this->points[2] = points[2];
  }

  // What the launcher does every frame: write the throw's shape, then update the arm.
  void Frame() {
    arm->UpdatePositions(throwPoints[0], throwPoints[1], throwPoints[2]);
    scene.RunFrame(kFrame);
    arm->ManualUpdate();
  }

  // The world centres of the mesh's first and last rings.
  glm::vec3 RingCentre(int ring) const {
    const MeshData& m = stretcher->GetMesh()->Data();
    const std::size_t first = static_cast<std::size_t>(ring) * 4;
    const glm::vec3 local = (m.Positions[first] + m.Positions[first + 2]) * 0.5f;
    return stretcher->GetTransform().TransformPoint(local);
  }

  Scene scene;
  glm::vec3 bonePositions[3] = {{0.3f, 1.5f, 0.f}, {0.45f, 1.2f, 0.1f}, {0.5f, 0.9f, 0.2f}};
  glm::vec3 throwPoints[3] = {{0.3f, 1.5f, 0.f}, {1.5f, 1.5f, 2.f}, {0.3f, 1.5f, 4.f}};
  ArmTracker* tracker = nullptr;
  Transform* points[3] = {};
  MeshRenderer* renderer = nullptr;
  MeshStretchUtility* stretcher = nullptr;
  GloveArmSplineBehaviourNew* arm = nullptr;
};

TEST_F(BentArmTest, RestsOnTheBonesBlendsToTheThrowInAQuarterSecondAndBack) {
  Build();
  EXPECT_EQ(arm->Arm(), stretcher);
  Frame();
  EXPECT_EQ(arm->Transition(), 0.f);
  for (int i = 0; i < 3; ++i) ExpectNear(points[i]->Position(), bonePositions[i]);
  // At rest the bent mesh is the arm: from the upper arm to the hand.
  ExpectNear(RingCentre(0), bonePositions[0], 1e-3f);
  ExpectNear(RingCentre(10), bonePositions[2], 1e-3f);

  arm->IsMoving = true;
  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    const float expected = 4.f * kFrame * static_cast<float>(frame);
    ASSERT_NEAR(arm->Transition(), expected, 1e-5f);
    for (int i = 0; i < 3; ++i)
      ExpectNear(points[i]->Position(), glm::mix(bonePositions[i], throwPoints[i], expected));
  }
  for (int frame = 6; frame <= 16; ++frame) Frame();  // 16 frames: just past a quarter second
  EXPECT_EQ(arm->Transition(), 1.f);
  for (int i = 0; i < 3; ++i) ExpectNear(points[i]->Position(), throwPoints[i]);
  ExpectNear(RingCentre(10), throwPoints[2], 1e-3f);  // the arm reaches the glove

  // Home again: back onto the bones at the same speed.
  arm->IsMoving = false;
  Frame();
  EXPECT_NEAR(arm->Transition(), 1.f - 4.f * kFrame, 1e-5f);
  for (int frame = 0; frame < 16; ++frame) Frame();
  EXPECT_EQ(arm->Transition(), 0.f);
  ExpectNear(points[2]->Position(), bonePositions[2]);
}

TEST_F(BentArmTest, ATransitionSpeedOfTwoTakesHalfASecond) {
  Build();
  arm->SetTransitionSpeed(2.f);
  arm->IsMoving = true;
  for (int frame = 0; frame < 15; ++frame) Frame();
  EXPECT_NEAR(arm->Transition(), 0.5f, 1e-4f);
}

struct LevelCase {
  int armLevel;
  int playedLevel;
  bool moves;
};
class BentArmLevelTest : public BentArmTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BentArmLevelTest, OnlyArmsOfTheLevelBeingPlayedMove) {
  const LevelCase c = GetParam();
  auto& manager = scene.CreateObject("level manager").AddComponent<LevelManager>();
  manager.SetLevel(c.armLevel);
  SceneObject& level = scene.CreateObject("level");
  level.AddComponent<LevelInfo>().SetLevel(c.armLevel);
  Build(&level.GetTransform());
  scene.RunFrame(kFrame);  // the arm learns its level on its first frame
  EXPECT_EQ(arm->CurrentLevel(), c.armLevel);
  manager.SetLevel(c.playedLevel);

  const glm::vec3 before = points[2]->Position();
  arm->IsMoving = true;
  Frame();
  EXPECT_EQ(arm->Transition() > 0.f, c.moves);
  EXPECT_EQ(points[2]->Position() != before, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Levels, BentArmLevelTest,
                         ::testing::Values(LevelCase{2, 2, true}, LevelCase{3, 2, false},
                                           LevelCase{2, 3, false}));

TEST_F(BentArmTest, EnablingShowsTheMeshDisablingHidesItAndTheSkinIsWorn) {
  Build();
  EXPECT_TRUE(renderer->Enabled());
  EXPECT_TRUE(arm->CanRefresh());
  arm->Object().SetActive(false);
  EXPECT_FALSE(renderer->Enabled());
  arm->Object().SetActive(true);
  EXPECT_TRUE(renderer->Enabled());

  auto skin = Material::Create();
  arm->UpdateArmMaterial(skin);
  EXPECT_EQ(renderer->SharedMaterialHandle(0), skin);

  // The multiplier is kept but does not thicken the bent mesh.
  Frame();
  const auto shape = stretcher->GetMesh()->Vertices();
  arm->SetSplineScaleXMultiplier(2.f);
  EXPECT_FLOAT_EQ(arm->ScaleXMultiplier(), 2.f);
  Frame();
  EXPECT_EQ(stretcher->GetMesh()->Vertices(), shape);
}

TEST(BentArmWithoutPartsTest, BlendsWithoutBonesOrStretcherAndNeverCrashes) {
  Scene scene;
  auto& arm = scene.CreateObject("arm").AddComponent<GloveArmSplineBehaviourNew>();
  SceneObject& point = scene.CreateObject("point");
  point.GetTransform().SetPosition({1, 1, 1});
  arm.SplineEnd = Ref<SceneObject>(&point);
  arm.IsMoving = true;
  scene.RunFrame(kFrame);
  arm.ManualUpdate();
  EXPECT_GT(arm.Transition(), 0.f);
  EXPECT_EQ(point.GetTransform().Position(), glm::vec3(1, 1, 1));  // no tracker: left alone
  EXPECT_EQ(arm.Arm(), nullptr);
}

}  // namespace
}  // namespace sj
