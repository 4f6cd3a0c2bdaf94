/*
 * Checks how a component type gets at most one registered instance per scene, both through the
 * SingletonComponent base and through the bare EmbeddedSingletonComponent record. Components
 * normally register in their creation step; before that, Instance falls back on a search of the
 * scene, and SearchCount shows how often that happens. The tests create, activate and destroy
 * objects, run frames so that destruction takes effect, and then compare the instance found. The
 * two routes differ on a second component: the base leaves it alive but unregistered, while the
 * record destroys its object.
 */
#include "game/core/singleton_component.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kFrame = 1.0f / 60;

class ProbeManager : public SingletonComponent<ProbeManager> {};

// A type that registers through the record alone, without the base.
class RecordOnly : public Component {};

TEST(SingletonComponentTest, InstanceIsTheFirstCreatedAndASecondOneStaysUnregistered) {
  Scene scene;
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
  auto& first = scene.CreateObject("First").AddComponent<ProbeManager>();
  auto& second = scene.CreateObject("Second").AddComponent<ProbeManager>();
  // Tracks whether the second component is still alive after the frames, without keeping it alive
  // through a plain pointer that could dangle.
  Ref<ProbeManager> secondRef(&second);
  for (int i = 0; i < 3; ++i) scene.RunFrame(kFrame);
  EXPECT_EQ(ProbeManager::Instance(scene), &first);
  EXPECT_TRUE(secondRef);
  EXPECT_NE(scene.FindObject("Second"), nullptr);
}

TEST(SingletonComponentTest, RegisteringMovesTheObjectToTheRootKeepingItsPlace) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("Managers");
  // The child has no offset of its own, so its world position is (1, 2, 3) by way of the parent.
  // It must read the same once the parent is gone.
  parent.GetTransform().SetPosition({1, 2, 3});
  SceneObject& child = scene.CreateObject("Probe", &parent.GetTransform());
  child.AddComponent<ProbeManager>();
  EXPECT_EQ(child.GetTransform().Parent(), nullptr);
  EXPECT_EQ(child.GetTransform().Position(), glm::vec3(1, 2, 3));
  // Destroying the old parent no longer takes the manager with it.
  scene.Destroy(parent);
  // The frame lets the destruction of the old parent finish before the manager is looked up.
  scene.RunFrame(kFrame);
  EXPECT_NE(ProbeManager::Instance(scene), nullptr);
}

TEST(SingletonComponentTest, InstanceFindsTheFirstActiveComponentBeforeItsCreation) {
  Scene scene;
  SceneObject& inactive = scene.CreateObject("Inactive");
  inactive.SetActive(false);
  // Added to an inactive object, the component is neither registered nor found by the search.
  inactive.AddComponent<ProbeManager>();
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);

  scene.BeginCreation();
  auto& pending = scene.CreateObject("Pending").AddComponent<ProbeManager>();
  // The batch is still open, so the component has not registered yet and can only come from the
  // search.
  EXPECT_EQ(ProbeManager::Instance(scene), &pending);
  scene.EndCreation();
  // Activating the older object later does not take over: the pending one has registered by then.
  inactive.SetActive(true);
  EXPECT_EQ(ProbeManager::Instance(scene), &pending);
}

TEST(SingletonComponentTest, ADestroyedInstanceIsGoneForGood) {
  Scene scene;
  auto& first = scene.CreateObject("First").AddComponent<ProbeManager>();
  scene.Destroy(first.Object());
  scene.RunFrame(kFrame);
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
  // The record is never cleared: a later component of the type is not registered.
  scene.CreateObject("Later").AddComponent<ProbeManager>();
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
}

// IsPlaying asks for the LevelManager every frame, and the sandbox has none.
TEST(SingletonComponentTest, AMissingManagerIsSearchedForOnceUntilTheSceneChanges) {
  Scene scene;
  // An unrelated component puts something in the scene, so the search has a component to pass
  // over.
  scene.CreateObject("Bystander").AddComponent<RecordOnly>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
    EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
    scene.RunFrame(kFrame);
  }
  // Six calls over three frames cost one search: a miss is remembered, and running frames does not
  // forget it.
  EXPECT_EQ(ProbeManager::SearchCount(scene), 1);

  // Any component added may be the one: one more search, then quiet again.
  scene.CreateObject("Another").AddComponent<RecordOnly>();
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
  EXPECT_EQ(ProbeManager::SearchCount(scene), 2);

  // Inside a creation batch the manager has not registered itself yet; the search finds it.
  scene.BeginCreation();
  auto& added = scene.CreateObject("Probe").AddComponent<ProbeManager>();
  EXPECT_EQ(ProbeManager::Instance(scene), &added);
  scene.EndCreation();
  // The third search is the one inside the batch. EndCreation then registers the manager, so later
  // calls need no search.
  EXPECT_EQ(ProbeManager::SearchCount(scene), 3);

  scene.Destroy(added.Object());
  scene.RunFrame(kFrame);
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
  scene.CreateObject("Later").AddComponent<RecordOnly>();
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
  // The count stays at 3 although a component was added: once an instance has registered, its
  // record outlives it and the answer is null without searching.
  EXPECT_EQ(ProbeManager::SearchCount(scene), 3);
}

// Asks for the manager while its object is being activated, before the manager's own OnCreated.
class ActivationAsker : public Component {
 public:
  ProbeManager* Seen = nullptr;
  // Runs in the middle of the activation, which is the moment the test below needs to observe.
  void OnCreated() override { Seen = ProbeManager::Instance(GetScene()); }
};

TEST(SingletonComponentTest, AManagerOnAnObjectJustActivatedIsFoundDespiteAnEarlierMiss) {
  Scene scene;
  SceneObject& holder = scene.CreateObject("Holder");
  holder.SetActive(false);
  // The asker is added before the manager so that it asks while the manager has yet to register.
  auto& asker = holder.AddComponent<ActivationAsker>();
  auto& manager = holder.AddComponent<ProbeManager>();
  // Leaves a remembered miss behind. Activation adds no component, so it has to drop that miss by
  // itself, or the asker would see null.
  EXPECT_EQ(ProbeManager::Instance(scene), nullptr);
  holder.SetActive(true);
  EXPECT_EQ(asker.Seen, &manager);
}

TEST(SingletonComponentTest, EachSceneHasItsOwnInstance) {
  Scene a;
  Scene b;
  // Scene a registers first, and the null from b right after shows that the record belongs to the
  // scene and not to the type as a whole.
  auto& inA = a.CreateObject("Probe").AddComponent<ProbeManager>();
  EXPECT_EQ(ProbeManager::Instance(b), nullptr);
  auto& inB = b.CreateObject("Probe").AddComponent<ProbeManager>();
  EXPECT_EQ(ProbeManager::Instance(a), &inA);
  EXPECT_EQ(ProbeManager::Instance(b), &inB);
}

TEST(SingletonComponentTest, RecordRegistersOnceDestroysIntrudersAndAcceptsASuccessor) {
  Scene scene;
  auto& first = scene.CreateObject("First", &scene.CreateObject("Parent").GetTransform())
                    .AddComponent<RecordOnly>();
  EmbeddedSingletonComponent<RecordOnly> record(first);
  EXPECT_EQ(record.Instance(), &first);
  // Making the record moves the object to the root, just as the base class does.
  EXPECT_EQ(first.GetTransform().Parent(), nullptr);

  // Registering the same component a second time is harmless: it is not taken for an intruder, and
  // First is still there after the frame.
  EmbeddedSingletonComponent<RecordOnly> again(first);
  auto& intruder = scene.CreateObject("Intruder").AddComponent<RecordOnly>();
  EmbeddedSingletonComponent<RecordOnly> intruding(intruder);
  // The losing record answers with the registered component, not with the one it was made from.
  EXPECT_EQ(intruding.Instance(), &first);
  // The intruder's object is gone after this frame.
  scene.RunFrame(kFrame);
  EXPECT_EQ(scene.FindObject("Intruder"), nullptr);
  EXPECT_NE(scene.FindObject("First"), nullptr);

  scene.Destroy(first.Object());
  scene.RunFrame(kFrame);
  EXPECT_EQ(EmbeddedSingletonComponent<RecordOnly>::Registered(scene), nullptr);
  auto& successor = scene.CreateObject("Successor").AddComponent<RecordOnly>();
  EmbeddedSingletonComponent<RecordOnly> next(successor);
  // The oldest record, made from the destroyed component, now returns the successor, so records
  // read the scene's shared entry rather than a component of their own.
  EXPECT_EQ(record.Instance(), &successor);
}

}  // namespace
}  // namespace sj
