// Lifecycle order, activation, searches, templates, deferred destruction and references.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace sj {
namespace {

// Records every callback with the object's name so a test can check the exact sequence.
struct Recorder : Component {
  // The log is held by reference and shared by every recorder of a test, which puts callbacks from
  // several objects into one sequence.
  explicit Recorder(std::vector<std::string>& log) : log(log) {}
  std::vector<std::string>& log;
  int tuning = 0;
  // Starts at -1 so that a missing OnCreated call can be told from one that saw the default tuning
  // of 0.
  int tuningSeenAtCreate = -1;
  void Note(const char* what) { log.push_back(Name() + ":" + what); }
  void OnCreated() override {
    tuningSeenAtCreate = tuning;
    Note("Created");
  }
  void OnEnabled() override { Note("Enabled"); }
  void OnFirstFrame() override { Note("FirstFrame"); }
  void OnFrame() override { Note("Frame"); }
  void OnAfterFrame() override { Note("AfterFrame"); }
  void OnDisabled() override { Note("Disabled"); }
  void OnDestroyed() override { Note("Destroyed"); }
  void OnQuit() override { Note("Quit"); }
};

// Has no callbacks or data, so it can serve as a search target without touching the log.
struct Other : Component {};

class SceneTest : public ::testing::Test {
 protected:
  void Frame() { scene.RunFrame(1.f / 60.f); }
  std::vector<std::string> log;  // outlives the scene: teardown still reports into it
  Scene scene;
};

TEST_F(SceneTest, CallbacksRunInFrameOrder) {
  SceneObject& a = scene.CreateObject("a");
  a.AddComponent<Recorder>(log);
  Frame();
  Frame();
  // FirstFrame comes once, just ahead of the first Frame; the second frame adds only Frame and
  // AfterFrame.
  std::vector<std::string> expected{"a:Created", "a:Enabled",    "a:FirstFrame", "a:Frame",
                                    "a:AfterFrame", "a:Frame", "a:AfterFrame"};
  EXPECT_EQ(log, expected);
}

TEST_F(SceneTest, TemplateBuilderValuesAreSetBeforeCreated) {
  ObjectTemplate t{"Boxer", [this](SceneObject& root) {
                     auto& r = root.AddComponent<Recorder>(log);
                     // Outside a template, AddComponent runs OnCreated before it returns, and this
                     // assignment would come too late. Instantiate holds the callbacks back until
                     // the builder is done, so OnCreated sees 7.
                     r.tuning = 7;
                     SceneObject& child = root.GetScene().CreateObject("Glove", &root.GetTransform());
                     child.AddComponent<Recorder>(log).tuning = 3;
                   }};
  SceneObject& boxer = scene.Instantiate(t, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(boxer.SourceTemplate(), &t);
  EXPECT_EQ(boxer.GetComponent<Recorder>()->tuningSeenAtCreate, 7);
  // The search begins with the object itself, so it finds the boxer's recorder with 7 and not the
  // glove's with 3.
  EXPECT_EQ(boxer.GetComponentInChildren<Recorder>()->tuningSeenAtCreate, 7);
  auto* glove = boxer.GetTransform().Find("Glove")->Object().GetComponent<Recorder>();
  EXPECT_EQ(glove->tuningSeenAtCreate, 3);
  // The glove keeps its default local position at the root's origin, so its world position equals
  // the one given to Instantiate.
  EXPECT_EQ(glove->GetTransform().Position(), glm::vec3(1, 2, 3));
  // The root gets both Created and Enabled before its child gets either.
  std::vector<std::string> expected{"Boxer:Created", "Boxer:Enabled", "Glove:Created",
                                    "Glove:Enabled"};
  EXPECT_EQ(log, expected);
}

TEST_F(SceneTest, DeactivationDisablesSubtreeAndReactivationResumes) {
  SceneObject& parent = scene.CreateObject("p");
  SceneObject& child = scene.CreateObject("c", &parent.GetTransform());
  child.AddComponent<Recorder>(log);
  Frame();
  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag stays on. Only the combined state goes off, which is why reactivating the
  // parent is enough to bring the child back.
  EXPECT_TRUE(child.ActiveSelf());
  Frame();
  parent.SetActive(true);
  Frame();
  // The frame run while inactive leaves no entry, and FirstFrame is not repeated after
  // reactivation.
  std::vector<std::string> expected{"c:Disabled", "c:Enabled", "c:Frame", "c:AfterFrame"};
  EXPECT_EQ(log, expected);
}

TEST_F(SceneTest, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
  SceneObject& o = scene.CreateObject("o");
  // The object has to be inactive before the component is added, otherwise OnCreated would run
  // inside AddComponent.
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>(log);
  Frame();
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  Frame();
  EXPECT_EQ(log.front(), "o:Created");
  EXPECT_TRUE(r.IsActiveAndEnabled());
}

TEST_F(SceneTest, DisabledComponentGetsFirstFrameOnlyOnceEnabled) {
  SceneObject& o = scene.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(log);
  r.SetEnabled(false);
  Frame();
  Frame();
  r.SetEnabled(true);
  Frame();
  r.SetEnabled(false);
  r.SetEnabled(true);
  Frame();
  // The two frames spent disabled neither deliver FirstFrame nor use it up; it arrives in the
  // third frame. Switching off and on again afterwards gives Disabled and Enabled but no second
  // FirstFrame.
  std::vector<std::string> expected{"o:Created", "o:Enabled",    "o:Disabled", "o:Enabled",
                                    "o:FirstFrame", "o:Frame", "o:AfterFrame", "o:Disabled",
                                    "o:Enabled",  "o:Frame",      "o:AfterFrame"};
  EXPECT_EQ(log, expected);
}

TEST_F(SceneTest, DestructionIsDeferredAndTakesChildren) {
  SceneObject& parent = scene.CreateObject("p");
  SceneObject& child = scene.CreateObject("c", &parent.GetTransform());
  parent.AddComponent<Recorder>(log);
  auto& childRecorder = child.AddComponent<Recorder>(log);
  // These references do not keep their targets alive. They turn false once the targets are
  // removed, which lets the test see when that happens.
  Ref<Recorder> ref(&childRecorder);
  Ref<SceneObject> childRef(&child);
  Frame();
  log.clear();
  scene.Destroy(parent);
  // Callbacks stop at once, but the memory and references live until the frame ends.
  EXPECT_TRUE(ref);
  EXPECT_FALSE(childRecorder.IsActiveAndEnabled());
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // Each object finishes Disabled and Destroyed before the next one begins, with the parent ahead
  // of its child.
  std::vector<std::string> expected{"p:Disabled", "p:Destroyed", "c:Disabled", "c:Destroyed"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(scene.Roots().empty());
  EXPECT_EQ(scene.ComponentCount(), 0u);
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& o = scene.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(log);
  o.AddComponent<Other>();
  Ref<Recorder> ref(&r);
  scene.Destroy(r);
  // Lookups skip the component as soon as its destruction is requested, before the frame that
  // removes it.
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_NE(o.GetComponent<Other>(), nullptr);
  EXPECT_EQ(o.Components().size(), 1u);
}

TEST_F(SceneTest, ComponentsAddedDuringFrameStartNextFrame) {
  struct Spawner : Component {
    std::vector<std::string>* log = nullptr;
    bool spawned = false;
    void OnFrame() override {
      // OnFrame runs every frame, so without this guard the second frame would spawn another
      // object and add its entries to the log.
      if (spawned) return;
      spawned = true;
      GetScene().CreateObject("late").AddComponent<Recorder>(*log);
    }
  };
  // The pointer must be set before the first frame, since OnFrame dereferences it.
  scene.CreateObject("s").AddComponent<Spawner>().log = &log;
  Frame();
  // An object made in the middle of a frame is created and enabled at once, but gets no frame
  // callbacks until the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"late:Created", "late:Enabled"}));
  Frame();
  EXPECT_EQ(log[2], "late:FirstFrame");
  EXPECT_EQ(log[3], "late:Frame");
}

TEST_F(SceneTest, SearchesFollowHierarchyAndActivity) {
  SceneObject& root = scene.CreateObject("root");
  SceneObject& mid = scene.CreateObject("mid", &root.GetTransform());
  SceneObject& leaf = scene.CreateObject("leaf", &mid.GetTransform());
  auto& other = leaf.AddComponent<Other>();
  EXPECT_EQ(root.GetComponentInChildren<Other>(), &other);
  // The upward search also starts at the object itself, so leaf finds its own component.
  EXPECT_EQ(leaf.GetComponentInParent<Other>(), &other);
  mid.SetActive(false);
  // Leaf's own flag is still on, but an inactive ancestor hides it from a default search. Passing
  // true includes inactive objects.
  EXPECT_EQ(root.GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Other>(true), &other);
  EXPECT_EQ(scene.FindFirstActive<Other>(), nullptr);
  EXPECT_EQ(scene.FindComponents<Other>(true).size(), 1u);
  mid.SetActive(true);
  EXPECT_EQ(scene.FindFirstActive<Other>(), &other);
  EXPECT_EQ(scene.FindObject("leaf"), &leaf);
}

// What moves the structure version: everything that can change what a search finds, and
// nothing that a frame does on its own (callers that remember an answer rely on both halves).
struct StructureCase {
  const char* name;
  std::function<void(Scene&, SceneObject& parent, Other& component)> change;
  bool moves;
  // GoogleTest picks this up by argument lookup and prints the case name on failure instead of raw
  // bytes.
  friend void PrintTo(const StructureCase& c, std::ostream* os) { *os << c.name; }
};

class StructureVersionTest : public testing::TestWithParam<StructureCase> {};

TEST_P(StructureVersionTest, MovesExactlyWhenTheSearchableSetCanChange) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  Other& component = scene.CreateObject("child", &parent.GetTransform()).AddComponent<Other>();
  // One frame settles what the setup left pending, such as the first-frame callbacks, so only the
  // change under test can move the version read below.
  scene.RunFrame(1.f / 60.f);
  const std::uint64_t before = scene.StructureVersion();
  GetParam().change(scene, parent, component);
  // Works both ways: a case marked false fails if the version moves, just as one marked true fails
  // if it stays.
  EXPECT_EQ(scene.StructureVersion() != before, GetParam().moves);
}

const StructureCase kStructureCases[] = {
    {"AddComponent", [](Scene&, SceneObject& p, Other&) { p.AddComponent<Other>(); }, true},
    {"CreateObjectAlone", [](Scene& s, SceneObject&, Other&) { s.CreateObject("empty"); }, false},
    {"DestroyObjectRequest", [](Scene& s, SceneObject& p, Other&) { s.Destroy(p); }, true},
    {"DestroyComponentRequest", [](Scene& s, SceneObject&, Other& c) { s.Destroy(c); }, true},
    {"DeactivateParent", [](Scene&, SceneObject& p, Other&) { p.SetActive(false); }, true},
    {"ActivateAnActiveObject", [](Scene&, SceneObject& p, Other&) { p.SetActive(true); }, false},
    {"ReparentUnderInactive",
     [](Scene& s, SceneObject&, Other& c) {
       SceneObject& hidden = s.CreateObject("hidden");
       hidden.SetActive(false);
       c.GetTransform().SetParent(&hidden.GetTransform());
     },
     true},
    {"ReparentUnderActive",
     [](Scene& s, SceneObject&, Other& c) {
       c.GetTransform().SetParent(&s.CreateObject("new parent").GetTransform());
     },
     true},
    {"DisableComponent", [](Scene&, SceneObject&, Other& c) { c.SetEnabled(false); }, false},
    {"MoveObject",
     [](Scene&, SceneObject& p, Other&) { p.GetTransform().SetPosition({1, 0, 0}); }, false},
    {"QuietFrame", [](Scene& s, SceneObject&, Other&) { s.RunFrame(1.f / 60.f); }, false},
};
// GoogleTest builds test names from these strings, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StructureVersionTest, testing::ValuesIn(kStructureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The removal at the end of the frame moves it again, past the request.
TEST_F(SceneTest, StructureVersionMovesAgainWhenADestroyedComponentGoes) {
  Other& other = scene.CreateObject("o").AddComponent<Other>();
  scene.Destroy(other);
  // Read after the request, so it already includes the move made by Destroy. The check then needs
  // a further move from the removal itself.
  const std::uint64_t requested = scene.StructureVersion();
  Frame();
  EXPECT_GT(scene.StructureVersion(), requested);
}

TEST_F(SceneTest, QuitCallsOnQuitOnceAndStopsFrames) {
  scene.CreateObject("o").AddComponent<Recorder>(log);
  Frame();
  log.clear();
  scene.Quit();
  scene.Quit();
  Frame();
  // A single entry proves two things: the second Quit call is ignored, and the frame run after it
  // delivers no callbacks.
  EXPECT_EQ(log, (std::vector<std::string>{"o:Quit"}));
}

TEST_F(SceneTest, TemplatesAreFoundByName) {
  static const ObjectTemplate glove{"Glove", nullptr};
  scene.Templates().Register(glove);
  // Find returns the address of the registered template itself, not of a copy, so a template has
  // to outlive its use through the table. The static storage here ensures that.
  EXPECT_EQ(scene.Templates().Find("Glove"), &glove);
  EXPECT_EQ(scene.Templates().Find("Nope"), nullptr);
}

// Counts the physics steps of each frame.
struct StepCounter : Component {
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

// A slowed clock shortens the step with the scale, as the time scale manager does after every
// frame: a frame then takes as many steps as a frame at full speed (one or none at 60 fps with
// 0.02 s steps), however the leftover of the full-speed frames stood, going in and coming out.
TEST_F(SceneTest, AChangedStepLengthNeverTakesMoreStepsThanANormalFrame) {
  auto& counter = scene.CreateObject("Counter").AddComponent<StepCounter>();
  const float base = scene.GetTime().FixedDeltaTime();
  int total = 0;
  for (const float scale : {1.f, 0.01f, 1.f, 0.3f, 1.f}) {
    scene.GetTime().SetTimeScale(scale);
    scene.GetTime().SetFixedDeltaTime(scale * base);
    for (int frame = 0; frame < 37; ++frame) {  // leaves the accumulator part-way through a step
      counter.steps = 0;
      Frame();
      EXPECT_LE(counter.steps, 1) << "scale " << scale << ", frame " << frame;
      total += counter.steps;
    }
  }
  // Scaled time still advances by whole steps: 185 frames of 1/60 s are about 154 steps of 0.02 s
  // at full speed or their scaled share.
  EXPECT_GT(total, 140);
}

TEST(RefTest, NullDefaultsAndEquality) {
  Scene scene;
  Ref<Other> empty;
  EXPECT_FALSE(empty);
  SceneObject& o = scene.CreateObject("o");
  auto& c = o.AddComponent<Other>();
  // A reference to a derived component converts to one to its base, and RefCast below goes back to
  // the same object.
  Ref<Component> base = Ref<Other>(&c);
  EXPECT_TRUE(base == &c);
  EXPECT_EQ(RefCast<Other>(base).Get(), &c);
  scene.Destroy(o);
  // A frame of zero length still carries out the deferred removal.
  scene.RunFrame(0.f);
  // The converted reference tracks its target too, so it compares equal to null once the object is
  // gone.
  EXPECT_TRUE(base == nullptr);
}

TEST(LayerTableTest, StandardNamesAndMasks) {
  LayerTable layers;
  EXPECT_EQ(layers.NameToLayer("Player Ragdoll"), LayerTable::kPlayerRagdoll);
  EXPECT_EQ(layers.NameToLayer("Enemy Ragdoll"), LayerTable::kEnemyRagdoll);
  for (auto name : {"Gloves", "Enemy Gloves", "Enemy", "Player", "Floor", "Environment",
                    "Kinematic Environment", "SimpleEnemy", "Dead"})
    EXPECT_GE(layers.NameToLayer(name), 0) << name;
  std::string unknown;
  // An unknown name adds no bit to the mask and is reported through the second argument, while the
  // known names around it still count.
  LayerMask mask = layers.Mask({"Floor", "Bogus", "Enemy"}, &unknown);
  EXPECT_EQ(mask, LayerBit(layers.NameToLayer("Floor")) | LayerBit(layers.NameToLayer("Enemy")));
  EXPECT_EQ(unknown, "Bogus");
}

}  // namespace
}  // namespace sj
