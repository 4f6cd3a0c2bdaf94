/*
 * Runs LevelGenerationManager, its LevelGenerator and a LevelProvider in a real Scene and checks
 * where generated levels land, which numbers find them and when they disappear. The fixture wires
 * the three together inside one creation batch; tests then call the generator with a template and
 * a number, or the manager, which asks the provider for the template. Clearing drops a level from
 * the lookups at once but only requests its destruction, so tests that need the objects gone run a
 * frame first.
 */
#include "game/generation/level_generation_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "generation_test_support.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

using testing_generation::BoxTemplate;
using testing_generation::ChildPosition;

constexpr float kFrame = 1.0f / 60;

// Remembers the level number and position its level had when its components were created.
class CreationProbe : public Component {
 public:
  void OnCreated() override {
    auto* info = GetComponentInParent<LevelInfo>(true);
    levelAtCreation = info ? info->Level : -1;
    // Recorded here because a level moved only after its creation would end up in the same place
    // and hide the wrong order from a later look.
    positionAtCreation = GetTransform().Position();
  }
  // -2 means OnCreated never ran, -1 that it ran but found no LevelInfo on the way up.
  int levelAtCreation = -2;
  glm::vec3 positionAtCreation{0.f};
};

class LevelGeneratorTest : public testing::Test {
 protected:
  // A manager with its generator (and collector) below it and a provider of the given levels.
  LevelGenerationManager& MakeManager(std::vector<const ObjectTemplate*> levels) {
    // The batch stays open until generator, collector and provider are linked, since the manager
    // gets its provider only after AddComponent has returned.
    scene.BeginCreation();
    SceneObject& root = scene.CreateObject("Level Generation Manager");
    auto& manager = root.AddComponent<LevelGenerationManager>();
    SceneObject& generatorObject = scene.CreateObject("Level Generator", &root.GetTransform());
    auto& generator = generatorObject.AddComponent<LevelGenerator>();
    generator.collector = &generatorObject.AddComponent<DefaultCollector>();
    auto& provider = scene.CreateObject("Levels").AddComponent<LevelProvider>();
    provider.levels = std::move(levels);
    manager.SetProvider(&provider);
    scene.EndCreation();
    return manager;
  }

  Scene scene;
  // Levels that begin 1 behind their pivot and end 2 ahead; the first stands at z = 10.
  ObjectTemplate a = BoxTemplate("A", 1, 2, {0, 0, 10});
  // Same box and place as A, so only the template's identity and name tell their levels apart.
  ObjectTemplate b = BoxTemplate("B", 1, 2, {0, 0, 10});
  // Building A first gives the probed level the Beginning and Ending that chaining needs.
  ObjectTemplate probed{"Probed", [this](SceneObject& root) {
                          a.Build(root);
                          root.AddComponent<CreationProbe>();
                        }};
};

TEST_F(LevelGeneratorTest, LevelsChainBeginningOnEndingAndCarryTheirNumber) {
  LevelGenerationManager& manager = MakeManager({&a, &b});
  LevelGenerator& generator = *manager.Generator();
  // Indexed from 0, so levels[i] is level i + 1.
  std::vector<SceneObject*> levels;
  for (int level = 1; level <= 4; ++level)
    levels.push_back(generator.Generate(manager.Provider()->Provide(level), level));

  // The first stays where its template put it; each next one begins where the last one ends.
  EXPECT_EQ(levels[0]->GetTransform().Position(), glm::vec3(0, 0, 10));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(ChildPosition(*levels[i], "Beginning"), ChildPosition(*levels[i - 1], "Ending")) << i;
    EXPECT_EQ(levels[i]->GetComponent<LevelInfo>()->Level, i + 1);
  }
  // Each box is 1 + 2 = 3 long: level 1 stands at 10 and ends at 12, level 2 begins there and so
  // stands at 13, then come 16 and 19. Such whole numbers are exact in a float, which is why plain
  // equality works.
  EXPECT_EQ(levels[3]->GetTransform().Position(), glm::vec3(0, 0, 19));
  EXPECT_EQ(levels[1]->SourceTemplate(), &b);
  EXPECT_EQ(manager.GetLevel(3), levels[2]);
}

TEST_F(LevelGeneratorTest, ComponentsOfALevelSeeItsNumberAndPlaceWhenCreated) {
  LevelGenerationManager& manager = MakeManager({&a});
  manager.Generator()->Generate(&a, 1);
  // Only a second level can show this, as the first is not moved: chaining takes this one from its
  // template's z = 10 to 13, and a probe that ran before the move would have kept 10.
  SceneObject* second = manager.Generator()->Generate(&probed, 2);
  auto* probe = second->GetComponent<CreationProbe>();
  EXPECT_EQ(probe->levelAtCreation, 2);
  EXPECT_EQ(probe->positionAtCreation, second->GetTransform().Position());
}

TEST_F(LevelGeneratorTest, ClearingDoesNotRestartTheChain) {
  LevelGenerationManager& manager = MakeManager({&a});
  LevelGenerator& generator = *manager.Generator();
  generator.Generate(&a, 1);
  // Copied by value, because the level it is read from is destroyed below. Level 2 stands at 13
  // and ends at 15.
  const glm::vec3 end = ChildPosition(*generator.Generate(&a, 2), "Ending");
  generator.Clear(2);
  generator.Clear(1);
  scene.RunFrame(kFrame);  // the cleared levels are gone now
  EXPECT_EQ(generator.GetLevel(2), nullptr);

  // With no level left to measure, the new one can begin at 15 only if the generator remembers the
  // end of the chain itself.
  SceneObject* third = generator.Generate(&a, 3);
  EXPECT_EQ(ChildPosition(*third, "Beginning"), end);
}

TEST_F(LevelGeneratorTest, ANumberMayHoldSeveralLevelsClearedTogether) {
  LevelGenerationManager& manager = MakeManager({&a});
  LevelGenerator& generator = *manager.Generator();
  SceneObject* first = generator.Generate(&a, 7);
  SceneObject* second = generator.Generate(&b, 7);
  SceneObject* other = generator.Generate(&a, 8);
  // Of several levels under one number, GetLevel gives the one generated first.
  EXPECT_EQ(generator.GetLevel(7), first);
  ASSERT_NE(generator.GetLevels(7), nullptr);
  EXPECT_EQ(generator.GetLevels(7)->size(), 2u);

  generator.Clear(7);
  // The pointers are still valid here, since no frame has run to carry out the destruction.
  EXPECT_TRUE(first->IsDestroyRequested());
  EXPECT_TRUE(second->IsDestroyRequested());
  EXPECT_FALSE(other->IsDestroyRequested());
  // Clear drops the whole entry, so the list is null and not merely empty as after ClearFirst.
  EXPECT_EQ(generator.GetLevels(7), nullptr);
  generator.Clear(99);  // never generated: nothing happens

  generator.Clear();
  EXPECT_TRUE(other->IsDestroyRequested());
  EXPECT_EQ(generator.GetLevel(8), nullptr);
}

TEST_F(LevelGeneratorTest, ClearFirstEmptiesTheListButKeepsTheNumber) {
  LevelGenerationManager& manager = MakeManager({&a});
  LevelGenerator& generator = *manager.Generator();
  SceneObject* first = generator.Generate(&a, 2);
  SceneObject* second = generator.Generate(&a, 2);

  EXPECT_TRUE(generator.ClearFirst(2));
  EXPECT_TRUE(first->IsDestroyRequested());
  // The oldest level leaves the list and the next one takes its place as the answer of GetLevel.
  EXPECT_EQ(generator.GetLevel(2), second);
  EXPECT_TRUE(generator.ClearFirst(2));
  EXPECT_EQ(generator.GetLevel(2), nullptr);
  ASSERT_NE(generator.GetLevels(2), nullptr);
  EXPECT_TRUE(generator.GetLevels(2)->empty());
  // False means nothing was removed, whether the list is empty (2) or the number was never
  // generated (3).
  EXPECT_FALSE(generator.ClearFirst(2));
  EXPECT_FALSE(generator.ClearFirst(3));
}

TEST_F(LevelGeneratorTest, ManagerUsesTheCurrentLevelAndRaisesNoGenerationEvents) {
  auto& levelManager = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  levelManager.SetLevel(2);
  LevelGenerationManager& manager = MakeManager({&a, &b});
  int events = 0;
  // Both events feed one counter, so a single zero covers them for both calls of Generate.
  manager.OnBeforeGenerate.Subscribe([&] { ++events; });
  manager.OnGenerate.Subscribe([&](SceneObject*) { ++events; });

  // Without a number the current level, 2, is meant, and that is the second entry of the list.
  EXPECT_EQ(manager.GetTemplate(), &b);
  EXPECT_EQ(manager.GetTemplate(1), &a);
  manager.Generate();
  manager.Generate(5);  // a level number here, not a quantity
  EXPECT_EQ(events, 0);
  ASSERT_NE(manager.GetLevel(), nullptr);
  EXPECT_EQ(manager.GetLevel()->SourceTemplate(), &b);
  EXPECT_EQ(manager.GetLevel<LevelInfo>(5)->Level, 5);
  EXPECT_EQ(manager.GetLevels(5)->size(), 1u);
  // Generating 2 and 5 does not fill the numbers between them.
  EXPECT_EQ(manager.GetLevel(3), nullptr);
}

TEST_F(LevelGeneratorTest, EndPointIsTheLastLevelOrTheManagerItself) {
  LevelGenerationManager& manager = MakeManager({&a});
  EXPECT_EQ(manager.EndPoint(), &manager.GetTransform());
  SceneObject* level = manager.Generator()->Generate(&a, 1);
  // The end point is the root transform of the level, not its Ending child.
  EXPECT_EQ(manager.EndPoint(), &level->GetTransform());
  manager.Clear();  // everything
  scene.RunFrame(kFrame);
  EXPECT_EQ(manager.EndPoint(), &manager.GetTransform());
}

TEST_F(LevelGeneratorTest, DelayedClearsWaitScaledTime) {
  LevelGenerationManager& manager = MakeManager({&a});
  manager.Generator()->Generate(&a, 1);
  manager.Generator()->Generate(&a, 2);
  // The delay comes first, then the level number.
  manager.Clear(0.5f, 1);
  manager.ClearFirst(0.5f, 2);
  // Set after the delays have begun, so they have to follow the time scale as they run instead of
  // fixing their end in advance.
  scene.GetTime().SetTimeScale(0.5f);
  for (int i = 0; i < 50; ++i) scene.RunFrame(kFrame);  // 0.83 s real, 0.42 s scaled
  EXPECT_NE(manager.GetLevel(1), nullptr);
  // 70 frames in all make 1.17 s real and 0.58 s scaled, past the delay of 0.5 s.
  for (int i = 0; i < 20; ++i) scene.RunFrame(kFrame);
  EXPECT_EQ(manager.GetLevel(1), nullptr);
  EXPECT_EQ(manager.GetLevel(2), nullptr);
}

TEST_F(LevelGeneratorTest, TheFirstManagerStaysTheOnlyOne) {
  LevelGenerationManager& first = MakeManager({&a});
  EXPECT_EQ(LevelGenerationManager::Instance(scene), &first);
  EXPECT_EQ(first.GetTransform().Parent(), nullptr);
  LevelGenerationManager& second = MakeManager({&b});
  // The surplus manager is only marked for destruction, so the reference may be used until the
  // next frame.
  EXPECT_TRUE(second.Object().IsDestroyRequested());
  scene.RunFrame(kFrame);
  EXPECT_EQ(LevelGenerationManager::Instance(scene), &first);
}

TEST_F(LevelGeneratorTest, CreatingTheManagerInitialisesItsProvider) {
  LevelGenerationManager& manager = MakeManager({&a, &b});
  // An uninitialised provider has no selector bound and would give nothing.
  EXPECT_EQ(manager.Provider()->Provide(2), &b);
}

TEST_F(LevelGeneratorTest, ResetsAreNotSupportedForLevels) {
  LevelGenerationManager& manager = MakeManager({&a});
  EXPECT_THROW(manager.ResetGeneration(), std::logic_error);
  EXPECT_THROW(manager.Generator()->ResetPosition(), std::logic_error);
  EXPECT_THROW(manager.Provider()->ResetState(), std::logic_error);
}

TEST_F(LevelGeneratorTest, AMissingTemplateIsLoggedAndMakesNothing) {
  LogCapture log(scene.GetLog());
  // With an empty list the provider has no template to give for any number.
  LevelGenerationManager& manager = MakeManager({});
  manager.Generate(3);
  EXPECT_EQ(manager.GetLevel(3), nullptr);
  EXPECT_TRUE(log.Contains("no level template for level 3"));
}

}  // namespace
}  // namespace sj
