/*
 * Checks how a GenerationManager lines pieces up end to end, and how modifiers on the same object
 * add, stop or remove them. A provider picks a template, the generator places it so its beginning
 * meets the previous ending, and the collector keeps the list that the tests read back.
 * MakeManager wires these parts together with a case's modifiers. Some modifiers act inside a
 * Generate call or a level change, others when a frame runs, so the point at which a test calls
 * RunFrame matters.
 */
#include "game/generation/generation_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "game/generation/amount_generation_modifier.h"
#include "game/generation/collector_modifiers.h"
#include "game/generation/default_provider.h"
#include "game/generation/destruction_generation_manager_modifier.h"
#include "game/generation/double_point_interval_component.h"
#include "game/generation/endless_generation_manager_modifier.h"
#include "game/generation/object_generation_manager_modifier.h"
#include "game/generation/target_manager.h"
#include "generation_test_support.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

using testing_generation::BoxTemplate;
using testing_generation::ChildPosition;
using testing_generation::PointTemplate;

// The fixed step turns frame counts into time, so 20 frames are a third of a second.
constexpr float kFrame = 1.0f / 60;

TEST(DoublePointIntervalTest, PointsComeFromTrimmedNamesInAnyCase) {
  Scene scene;
  SceneObject& pivot = scene.CreateObject("Piece");
  SceneObject& start = scene.CreateObject(" Start ", &pivot.GetTransform());
  // This name matches too, but it comes before the "end" child and is replaced by it. Were it
  // kept, the ending would sit on the pivot and the distance would be 1 instead of 5.
  scene.CreateObject("ENDING", &pivot.GetTransform());
  SceneObject& end = scene.CreateObject("end", &pivot.GetTransform());  // a later match wins
  start.GetTransform().SetLocalPosition({0, 0, -1});
  end.GetTransform().SetLocalPosition({0, 0, 4});
  const DoublePointInterval interval(pivot);
  EXPECT_EQ(interval.Beginning, &start);
  EXPECT_EQ(interval.Ending, &end);
  EXPECT_EQ(interval.VectorFromBeginningToPivot(), glm::vec3(0, 0, 1));
  EXPECT_EQ(interval.VectorFromPivotToEnding(), glm::vec3(0, 0, 4));
  EXPECT_FLOAT_EQ(interval.Distance(), 5.f);

  // With no matching child, both points fall back to the pivot and the interval has no length.
  const DoublePointInterval bare(scene.CreateObject("Bare"));
  EXPECT_EQ(bare.Beginning, bare.Pivot);
  EXPECT_EQ(bare.Ending, bare.Pivot);
}

// A manager object with a default generator and collector, a provider and the modifiers a case
// adds; the generator stands at z = 5.
class GenerationManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    levelManager = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    SceneObject& target = scene.CreateObject("Player");
    targetObject = &target;
    scene.CreateObject("Targets").AddComponent<TargetManager>()._target = &target;
  }
  // Builds the manager object; `extra` adds modifiers before anything is created.
  GenerationManager& MakeManager(std::vector<const ObjectTemplate*> pieces,
                                 std::function<void(SceneObject&)> extra = {}) {
    scene.BeginCreation();
    SceneObject& root = scene.CreateObject("Generation");
    root.GetTransform().SetPosition({0, 0, 5});
    auto& manager = root.AddComponent<GenerationManager>();
    auto& generator = root.AddComponent<DefaultGenerator>();
    // The generator and the manager get their partners by pointer, so the collector and provider
    // have to be linked before the creation block ends.
    generator.collector = &root.AddComponent<DefaultCollector>();
    auto& provider = root.AddComponent<DefaultProvider>();
    provider.pieces = std::move(pieces);
    manager.SetProvider(&provider);
    // The default is an empty function, and calling one throws, so it is tested first.
    if (extra) extra(root);
    scene.EndCreation();
    return manager;
  }
  // These are plain pointers taken from references. After a frame that destroys pieces, a list
  // taken earlier is fit for comparing addresses but not for reading the removed objects.
  std::vector<SceneObject*> Generated(GenerationManager& manager) {
    std::vector<SceneObject*> out;
    for (const auto& ref : manager.GetGeneratedObjects()) out.push_back(ref.Get());
    return out;
  }
  void ExpectChained(const std::vector<SceneObject*>& objects, glm::vec3 start) {
    // A failed assertion here leaves this helper but not the calling test. It also guards the
    // access to the first element. The exact comparisons that follow work because the positions
    // are small whole numbers.
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(ChildPosition(*objects[0], "Beginning"), start);
    for (std::size_t i = 1; i < objects.size(); ++i)
      EXPECT_EQ(ChildPosition(*objects[i], "Beginning"), ChildPosition(*objects[i - 1], "Ending")) << i;
  }

  Scene scene;
  LevelManager* levelManager = nullptr;
  SceneObject* targetObject = nullptr;
  ObjectTemplate box = BoxTemplate("Box");  // 1 behind its pivot, 2 ahead
  ObjectTemplate finish = BoxTemplate("Finish");
  ObjectTemplate start = BoxTemplate("Start");
  ObjectTemplate point = PointTemplate("Point");
};

TEST_F(GenerationManagerTest, EventsWrapEachGenerationAndTheFirstInitialises) {
  GenerationManager& manager = MakeManager({&box});
  std::vector<std::string> events;
  manager.OnBeforeGenerate.Subscribe([&] {
    // The cast holds because MakeManager always sets a DefaultProvider. Its selector already
    // exists at the first event, so initialising comes before OnBeforeGenerate.
    auto* provider = static_cast<DefaultProvider*>(manager.Provider());
    events.push_back(provider->GetSelector() ? "before (initialised)" : "before");
  });
  manager.OnGenerate.Subscribe([&](SceneObject* made) {
    events.push_back(made && made->SourceTemplate() == &box ? "generated Box" : "generated ?");
  });
  manager.Generate();
  // Passing a template bypasses the provider but still raises both events. The recorder knows the
  // box alone, so the finish piece is logged with a question mark.
  SceneObject* finishObject = manager.Generate(&finish);
  EXPECT_EQ(events, (std::vector<std::string>{"before (initialised)", "generated Box",
                                              "before (initialised)", "generated ?"}));
  ASSERT_NE(finishObject, nullptr);
  EXPECT_EQ(finishObject->SourceTemplate(), &finish);
  EXPECT_EQ(finishObject->GetTransform().Parent(), manager.Root());
}

TEST_F(GenerationManagerTest, PiecesChainFromTheGeneratorAndPointsChainPivotToPivot) {
  GenerationManager& manager = MakeManager({&box});
  manager.Generate(3);
  ExpectChained(Generated(manager), {0, 0, 5});
  // A box spans 3 units, 1 behind the pivot and 2 ahead. Three of them from z = 5 end at 8, 11 and
  // 14.
  EXPECT_EQ(manager.EndPoint()->Position(), glm::vec3(0, 0, 14));

  GenerationManager& points = MakeManager({&point});
  points.Generate(2);
  EXPECT_EQ(Generated(points)[1]->GetTransform().Position(), glm::vec3(0, 0, 5));
}

TEST_F(GenerationManagerTest, AnIntervalComponentWinsOverNames) {
  ObjectTemplate custom{"Custom", [](SceneObject& root) {
                          Scene& scene = root.GetScene();
                          SceneObject& in = scene.CreateObject("Entry", &root.GetTransform());
                          SceneObject& out = scene.CreateObject("Exit", &root.GetTransform());
                          // This child is a decoy left at the pivot. If its name counted, the
                          // second piece would stand at 11. With the component, the first pivot is
                          // 5 + 3 = 8, its ending is 9, and the second pivot is 9 + 3 = 12.
                          scene.CreateObject("Ending", &root.GetTransform());
                          in.GetTransform().SetLocalPosition({0, 0, -3});
                          out.GetTransform().SetLocalPosition({0, 0, 1});
                          auto& component = root.AddComponent<DoublePointIntervalComponent>();
                          component.interval.Pivot = &root;
                          component.interval.Beginning = &in;
                          component.interval.Ending = &out;
                        }};
  GenerationManager& manager = MakeManager({&custom});
  manager.Generate(2);
  const auto objects = Generated(manager);
  EXPECT_EQ(objects[0]->GetTransform().Position(), glm::vec3(0, 0, 8));
  EXPECT_EQ(objects[1]->GetTransform().Position(), glm::vec3(0, 0, 12));
}

TEST_F(GenerationManagerTest, ADestroyedPieceLeavesTheChainWhereItsEndingWas) {
  GenerationManager& manager = MakeManager({&box});
  manager.Generate(2);
  const glm::vec3 end = ChildPosition(*Generated(manager)[1], "Ending");
  // The second box ended at 11. Once it is removed, the next one still begins at 11 and not at 8,
  // so the gap stays. Only ResetGeneration sends the chain back to the generator.
  manager.ClearLast();
  scene.RunFrame(kFrame);
  manager.Generate();
  EXPECT_EQ(ChildPosition(*Generated(manager).back(), "Beginning"), end);

  manager.ResetGeneration();
  manager.Generate();
  EXPECT_EQ(ChildPosition(*Generated(manager).back(), "Beginning"), glm::vec3(0, 0, 5));
}

TEST_F(GenerationManagerTest, AmountFillsEachLevelAndRestartsTheChain) {
  GenerationManager& manager = MakeManager({&box}, [&](SceneObject& root) {
    root.AddComponent<AmountGenerationModifier>().NumberOfTemplates = 3;
  });
  // The finish template has to be set before the first frame, which fills the level: three boxes
  // and then the finish piece.
  manager._finishTemplate = &finish;
  scene.RunFrame(kFrame);
  auto first = Generated(manager);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first.back()->SourceTemplate(), &finish);
  ExpectChained(first, {0, 0, 5});

  levelManager->StartLevel();
  levelManager->WinLevel();
  levelManager->CompleteLevel();  // clears, restarts the chain, fills the next level
  // No frame has run since the level was completed, so the old pieces are marked for destruction
  // but can still be read. The new level was already filled inside CompleteLevel.
  for (SceneObject* old : first) EXPECT_TRUE(old->IsDestroyRequested());
  auto second = Generated(manager);
  ASSERT_EQ(second.size(), 4u);
  ExpectChained(second, {0, 0, 5});
}

TEST_F(GenerationManagerTest, EndlessKeepsPiecesAheadOfAMovingTarget) {
  EndlessGenerationManagerModifier* endless = nullptr;
  GenerationManager& manager = MakeManager({&box}, [&](SceneObject& root) {
    endless = &root.AddComponent<EndlessGenerationManagerModifier>();
  });
  endless->SetDistance(20);
  scene.RunFrame(kFrame);
  // End points at 8, 11, ... : generating stops once one is 20 or more away from the origin.
  EXPECT_EQ(manager.EndPoint()->Position(), glm::vec3(0, 0, 20));
  EXPECT_EQ(Generated(manager).size(), 5u);

  // The distance is measured from the target, so the end point must now reach 15 + 20 = 35. That
  // takes five more boxes of 3 units after the end at 20.
  targetObject->GetTransform().SetPosition({0, 0, 15});
  scene.RunFrame(kFrame);
  EXPECT_EQ(manager.EndPoint()->Position(), glm::vec3(0, 0, 35));

  endless->SetDistance(1e9f);
  EXPECT_EQ(endless->Distance(), EndlessGenerationManagerModifier::MAX_REASONABLE_DISTANCE);
}

TEST_F(GenerationManagerTest, EndlessPiecesThatNeverMoveTheEndDoNotFreezeTheFrame) {
  GenerationManager& manager = MakeManager({&point}, [](SceneObject& root) {
    root.AddComponent<EndlessGenerationManagerModifier>();
  });
  // The first piece moves the end point off the origin, the second does not: the frame stops.
  scene.RunFrame(kFrame);
  EXPECT_EQ(Generated(manager).size(), 2u);
  // The end point already stands at 5, so the first new piece fails to move it and the frame adds
  // just that one.
  scene.RunFrame(kFrame);
  EXPECT_EQ(Generated(manager).size(), 3u);
}

TEST_F(GenerationManagerTest, CountCapDropsTheOldestOnTheNextFrame) {
  GenerationManager& manager = MakeManager({&box}, [](SceneObject& root) {
    root.AddComponent<CountBasedCollectorModifier>()._maxCount = 3;
  });
  // One call may go past the cap, since trimming waits for the next frame. The list is saved in
  // between to show that the two oldest go.
  manager.Generate(5);
  const auto all = Generated(manager);
  scene.RunFrame(kFrame);
  EXPECT_EQ(Generated(manager), (std::vector<SceneObject*>{all[2], all[3], all[4]}));
}

TEST_F(GenerationManagerTest, DistanceRemovesPiecesThatFellBehind) {
  DistanceBasedCollectorModifier* behind = nullptr;
  GenerationManager& manager = MakeManager({&box}, [&](SceneObject& root) {
    behind = &root.AddComponent<DistanceBasedCollectorModifier>();
  });
  behind->SetDistance(10);
  manager.Generate(5);  // pivots at 6, 9, 12, 15, 18
  const auto all = Generated(manager);
  // From z = 20, the pivots at 6 and 9 are 14 and 11 away, beyond the limit of 10. The one at 12
  // is 8 away and stays.
  targetObject->GetTransform().SetPosition({0, 0, 20});
  scene.RunFrame(kFrame);
  EXPECT_EQ(Generated(manager), (std::vector<SceneObject*>{all[2], all[3], all[4]}));
}

TEST_F(GenerationManagerTest, StartObjectComesOnceBeforeTheFirstPiece) {
  GenerationManager& manager = MakeManager({&box}, [&](SceneObject& root) {
    root.AddComponent<StartObjectGenerationManagerModifier>()._template = &start;
  });
  // Two pieces are asked for and three appear, because the start object is added on top of the
  // requested count.
  manager.Generate(2);
  const auto objects = Generated(manager);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]->SourceTemplate(), &start);
  EXPECT_EQ(objects[1]->SourceTemplate(), &box);
  ExpectChained(objects, {0, 0, 5});
}

TEST_F(GenerationManagerTest, FinishObjectStopsEndlessGeneration) {
  FinishObjectGenerationManagerModifier* finisher = nullptr;
  EndlessGenerationManagerModifier* endless = nullptr;
  GenerationManager& manager = MakeManager({&box}, [&](SceneObject& root) {
    endless = &root.AddComponent<EndlessGenerationManagerModifier>();
    finisher = &root.AddComponent<FinishObjectGenerationManagerModifier>();
    finisher->_template = &finish;
  });
  scene.RunFrame(kFrame);
  // Endless generation is switched off by this call, so no box can follow the finish piece and it
  // stays last in the list.
  finisher->Generate();
  EXPECT_FALSE(endless->Enabled());
  EXPECT_EQ(Generated(manager).back(), finisher->GeneratedObject());
  finisher->Clear();
  EXPECT_TRUE(Generated(manager).empty() ||
              Generated(manager).back()->SourceTemplate() == &box);
}

TEST_F(GenerationManagerTest, DestroyingTheManagerObjectClearsItsPieces) {
  GenerationManager& manager = MakeManager({&box}, [](SceneObject& root) {
    root.AddComponent<DestructionGenerationManagerModifier>();
  });
  manager.Generate(2);
  // Finding a box first gives the final check its meaning: a null result then shows that the piece
  // went away with its manager.
  ASSERT_NE(scene.FindObject("Box"), nullptr);
  scene.Destroy(manager.Object());
  scene.RunFrame(kFrame);
  EXPECT_EQ(scene.FindObject("Box"), nullptr);
}

TEST_F(GenerationManagerTest, DelayedClearWaitsScaledSeconds) {
  GenerationManager& manager = MakeManager({&box});
  manager.Generate(2);
  manager.Clear(0.5f);
  // The first 20 frames reach 0.33 s, short of the 0.5 s delay, and the next 20 reach 0.67 s, past
  // it.
  for (int i = 0; i < 20; ++i) scene.RunFrame(kFrame);
  EXPECT_EQ(Generated(manager).size(), 2u);
  for (int i = 0; i < 20; ++i) scene.RunFrame(kFrame);
  EXPECT_TRUE(Generated(manager).empty());
}

}  // namespace
}  // namespace sj
