// Screens: the order of their callbacks, open and close animations on the real clock in slow
// motion, interrupted animations, content and pointers of closed screens, the relations between
// screens (closing others, following a parent, drawing order) and the registry by type.
#include "platform/ui/panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/animation/ease.h"
#include "platform/animation/tween_runner.h"
#include "platform/input/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input_events.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

// An animation of half a second takes 30 of these frames. Tests that wait for its end run 31, so
// rounding in the summed time can't leave it one frame short.
constexpr float kFrame = 1.f / 60.f;

// Writes every callback into a shared journal as "<name>.<callback>".
class RecordingPanel : public PanelBase {
 public:
  std::vector<std::string>* Journal = nullptr;
  int Updates = 0;

 protected:
  // The entry starts with the object's name, so the calls of several screens share one list and
  // their order across screens can be compared exactly. Without a journal the call does nothing.
  void Note(const char* what) {
    if (Journal) Journal->push_back(Name() + "." + what);
  }
  void OnInit() override { Note("Init"); }
  void OnOpen() override { Note("Open"); }
  void OnOpenEnd() override { Note("OpenEnd"); }
  void OnClose() override { Note("Close"); }
  void OnCloseEnd() override { Note("CloseEnd"); }
  // Counted and not journalled, since an entry per frame would break the exact comparisons of the
  // journal.
  void PanelUpdate() override { ++Updates; }
  void OnPanelPointerDown(const UiPointerData&) override { Note("Down"); }
  void OnPanelPointerUp(const UiPointerData&) override { Note("Up"); }
};
// These three add no behaviour. They exist as separate types because the registry and CloseOnOpen
// pick screens by type.
class StartPanel : public RecordingPanel {};
class WinPanel : public RecordingPanel {};
class LosePanel : public RecordingPanel {};

class PanelsTest : public ::testing::Test {
 protected:
  PanelsTest() {
    Screen(scene) = ScreenInfo{1080, 1920, 160.f};
    // Several cases use more than one screen of a type; the registry's line about it is expected.
    scene.GetLog().SetStderr(false);
    TweenRunner::Of(scene);
    ui = &UiSystem::Ensure(scene);
    canvas = &scene.CreateObject("Canvas").AddComponent<UiCanvas>();
  }

  // A full-screen screen under `parent` (the canvas by default) with one content child.
  template <class T = RecordingPanel>
  T& Make(const char* name, Transform* parent = nullptr) {
    SceneObject& object = scene.CreateObject(name, parent ? parent : &canvas->GetTransform());
    EnsureUiRect(object).Stretch();
    scene.BeginCreation();  // the settings below are in place before OnCreated, as in a template
    T& panel = object.AddComponent<T>();
    // Set before EndCreation, so callbacks raised once creation completes already have a journal
    // to write to.
    panel.Journal = &journal;
    SceneObject& content =
        scene.CreateObject(std::string(name) + "Content", &object.GetTransform());
    EnsureUiRect(content).Place({0.5f, 0.5f}, {200, 200});
    scene.EndCreation();
    return panel;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  // Swapping empties the journal, so each expectation covers just the callbacks since the previous
  // Take. A test that wants to ignore earlier ones calls it and drops the result.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }

  Scene scene;
  UiSystem* ui = nullptr;
  UiCanvas* canvas = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(PanelsTest, CallbacksRunInOrderWithAnimationsOnTheRealClockInSlowMotion) {
  RecordingPanel& panel = Make("P");
  panel.Settings.OpenAnimation = {PanelAnimationKind::Fade, PanelSide::Bottom, 0.5f, Ease::Linear};
  panel.Settings.CloseAnimation = {PanelAnimationKind::Fade, PanelSide::Bottom, 0.5f, Ease::Linear};
  Frames(1);
  EXPECT_EQ(Take(), Journal{"P.Init"});
  // At this scale 15 frames are 0.25 real seconds but only 0.05 scaled ones. An animation on the
  // scaled clock would stand at 0.1 in the check below instead of 0.5.
  scene.GetTime().SetTimeScale(0.2f);

  panel.Open();
  EXPECT_EQ(Take(), Journal{"P.Open"});
  EXPECT_EQ(panel.State(), PanelState::Opening);
  Frames(15);  // a quarter of a real second: half way
  EXPECT_NEAR(panel.Visibility(), 0.5f, 0.02f);
  EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->Alpha, 0.5f, 0.02f);
  EXPECT_TRUE(Take().empty());
  Frames(16);
  EXPECT_EQ(Take(), Journal{"P.OpenEnd"});
  EXPECT_EQ(panel.State(), PanelState::Open);
  EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->Alpha, 1.f);
  panel.Open();  // already open
  EXPECT_TRUE(Take().empty());

  const int updates = panel.Updates;
  // The screen was closed until Open, and 31 frames have run since, nearly all of them during the
  // animation. The bound therefore shows that updates also run while a screen is still opening.
  EXPECT_GE(updates, 30);
  panel.Close();
  EXPECT_EQ(Take(), Journal{"P.Close"});
  Frames(31);
  EXPECT_EQ(Take(), Journal{"P.CloseEnd"});
  EXPECT_EQ(panel.State(), PanelState::Closed);
  EXPECT_EQ(panel.GetComponent<CanvasGroup>()->Alpha, 0.f);
  const int updatesWhenClosed = panel.Updates;
  Frames(10);
  EXPECT_EQ(panel.Updates, updatesWhenClosed);  // no update while closed

  // A second opening does not init again.
  panel.Open();
  Frames(31);
  EXPECT_EQ(Take(), (Journal{"P.Open", "P.OpenEnd"}));
}

TEST_F(PanelsTest, AnimationsMoveScaleAndFadeTheScreenHalfWay) {
  struct Case {
    const char* name;
    PanelAnimation animation;
    glm::vec3 halfPosition;
    float halfScale;
    float halfAlpha;
  };
  const Case cases[] = {
      {"fade",
       {PanelAnimationKind::Fade, PanelSide::Bottom, 0.5f, Ease::Linear},
       {0, 0, 0},
       1.f,
       0.5f},
      {"scale",
       {PanelAnimationKind::Scale, PanelSide::Bottom, 0.5f, Ease::Linear, 0.f},
       {0, 0, 0},
       0.5f,
       1.f},
      {"scale and fade",
       {PanelAnimationKind::Scale, PanelSide::Bottom, 0.5f, Ease::Linear, 0.5f, true},
       {0, 0, 0},
       0.75f,
       0.5f},
      {"slide from the left",
       {PanelAnimationKind::Slide, PanelSide::Left, 0.5f, Ease::Linear},
       {-540, 0, 0},
       1.f,
       1.f},
      {"slide from the top",
       {PanelAnimationKind::Slide, PanelSide::Top, 0.5f, Ease::Linear},
       {0, 960, 0},
       1.f,
       1.f},
  };
  // The expected values are midpoints between start and rest. A scale from 0.5 to 1 is at 0.75; a
  // slide starts a full screen away, so from the left it stands at -1080 / 2 and from the top at
  // 1920 / 2.
  for (const Case& c : cases) {
    RecordingPanel& panel = Make(c.name);
    panel.Settings.OpenAnimation = c.animation;
    Frames(1);
    panel.Open();
    Frames(15);
    const Transform& t = panel.GetTransform();
    // A slide covers 1080 / 30 = 36 units a frame sideways and 1920 / 30 = 64 vertically. The
    // tolerances are a little over half of that, enough for a start that falls between two frames.
    EXPECT_NEAR(t.LocalPosition().x, c.halfPosition.x, 20.f) << c.name;
    EXPECT_NEAR(t.LocalPosition().y, c.halfPosition.y, 35.f) << c.name;
    EXPECT_NEAR(t.LocalScale().x, c.halfScale, 0.02f) << c.name;
    EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->Alpha, c.halfAlpha, 0.02f) << c.name;
    Frames(16);
    EXPECT_EQ(panel.State(), PanelState::Open) << c.name;
    // Compared exactly: the end of the animation has to set the resting values themselves, not
    // stop at the last interpolated step.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0.f)) << c.name;
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.f)) << c.name;
    EXPECT_EQ(panel.GetComponent<CanvasGroup>()->Alpha, 1.f) << c.name;
    scene.Destroy(panel.Object());
    Frames(1);
  }
}

TEST_F(PanelsTest, InterruptedAnimationsStillEndBeforeTheNextBegins) {
  RecordingPanel& panel = Make("P");
  Frames(1);
  Take();
  panel.Open();
  Frames(3);
  // Three frames in, the opening is still running. Closing now raises the missing OpenEnd first,
  // so a listener sees every Open paired with its OpenEnd before a Close arrives.
  panel.Close();
  EXPECT_EQ(Take(), (Journal{"P.Open", "P.OpenEnd", "P.Close"}));
  Frames(3);
  const float visibility = panel.Visibility();
  panel.Open();
  EXPECT_EQ(Take(), (Journal{"P.CloseEnd", "P.Open"}));
  // The opening goes on from where the closing stood.
  EXPECT_NEAR(panel.Visibility(), visibility, 1e-5f);
  Frames(30);
  EXPECT_EQ(Take(), Journal{"P.OpenEnd"});

  // Two toggles without a frame between them: the first starts to close, the second cuts that
  // short with CloseEnd and opens again.
  panel.Toggle();
  panel.Toggle();
  EXPECT_EQ(Take(), (Journal{"P.Close", "P.CloseEnd", "P.Open"}));

  // An instant screen raises both callbacks in the call.
  panel.Settings.CloseAnimation.Kind = PanelAnimationKind::None;
  // Lets the opening begun by the second toggle finish, so its OpenEnd doesn't mix with the
  // callbacks of the instant close.
  Frames(30);
  Take();
  panel.Close();
  EXPECT_EQ(Take(), (Journal{"P.Close", "P.CloseEnd"}));
}

TEST_F(PanelsTest, ClosedScreensHideTheirContentAndTakeNoPointers) {
  RecordingPanel& panel = Make("P");
  panel.Settings.OpenAnimation.Kind = PanelAnimationKind::None;
  panel.Settings.CloseAnimation.Kind = PanelAnimationKind::None;
  SceneObject& content = panel.GetTransform().GetChild(0)->Object();
  const glm::vec2 middle{540, 960};
  Frames(1);
  Take();
  EXPECT_FALSE(content.ActiveSelf());
  EXPECT_FALSE(ui->IsScreenPointOverUi(middle));
  // The result says whether the UI took the press. A closed screen has to let it pass even though
  // its rectangle still covers the point.
  EXPECT_FALSE(ui->InjectPointer({0, middle, PointerPhase::Down}));
  ui->InjectPointer({0, middle, PointerPhase::Up});
  EXPECT_TRUE(Take().empty());

  panel.Open();
  EXPECT_TRUE(content.ActiveSelf());
  // Blocking input below: the whole screen is caught, not only its content.
  EXPECT_TRUE(ui->InjectPointer({0, {10, 10}, PointerPhase::Down}));
  // The lift follows even when the screen closes in between.
  panel.Close();
  ui->InjectPointer({0, {10, 10}, PointerPhase::Up});
  EXPECT_EQ(Take(), (Journal{"P.Open", "P.OpenEnd", "P.Down", "P.Close", "P.CloseEnd", "P.Up"}));
  EXPECT_FALSE(content.ActiveSelf());

  // A screen that lets input through takes presses only on its widgets.
  panel.Settings.BlocksInputBelow = false;
  panel.Open();
  // The content is 200 x 200 in the middle of a 1080 x 1920 screen, so (10, 10) misses it and the
  // press falls through.
  EXPECT_FALSE(ui->InjectPointer({0, {10, 10}, PointerPhase::Down}));
  ui->InjectPointer({0, {10, 10}, PointerPhase::Up});

  // Content kept active while closed stays on, but invisible and out of reach.
  RecordingPanel& kept = Make("Kept");
  kept.Settings.KeepContentActiveWhenClosed = true;
  Frames(1);
  EXPECT_TRUE(kept.GetTransform().GetChild(0)->Object().ActiveSelf());
  EXPECT_EQ(kept.GetComponent<CanvasGroup>()->Alpha, 0.f);
  EXPECT_FALSE(kept.GetComponent<CanvasGroup>()->BlocksRaycasts);
}

TEST_F(PanelsTest, OpeningClosesDependentScreensAndChildrenFollowTheirParent) {
  StartPanel& start = Make<StartPanel>("Start");
  WinPanel& win = Make<WinPanel>("Win");
  LosePanel& lose = Make<LosePanel>("Lose");
  RecordingPanel& child = Make("Child", &start.GetTransform());
  // With no animations each Open or Close raises all its callbacks within the call, so the
  // expected journals need no frames.
  for (PanelBase* p : std::initializer_list<PanelBase*>{&start, &win, &lose, &child}) {
    p->Settings.OpenAnimation.Kind = PanelAnimationKind::None;
    p->Settings.CloseAnimation.Kind = PanelAnimationKind::None;
  }
  start.Settings.CloseOnOpen<WinPanel>();
  child.Settings.OpensWithParent = child.Settings.ClosesWithParent = true;
  Frames(1);
  win.Open();
  lose.Open();
  Take();

  // Win is closed completely before Start begins to open. The child opens between Start's Open and
  // OpenEnd, so a parent's OpenEnd finds its following children already open. Lose isn't listed in
  // CloseOnOpen and stays as it was.
  start.Open();
  EXPECT_EQ(Take(), (Journal{"Win.Close", "Win.CloseEnd", "Start.Open", "Child.Open",
                             "Child.OpenEnd", "Start.OpenEnd"}));
  EXPECT_TRUE(lose.IsOpen());
  start.Close();
  EXPECT_FALSE(child.IsOpen());

  lose.Settings.CloseSiblingsOnOpen = true;
  start.Open();
  // Lose was still open, and opening an open screen does nothing, so it has to close before its
  // new setting can act.
  lose.Close();
  Take();
  // Start closes as a sibling. The child sits under Start and not beside Lose, so it closes by
  // following its parent; Win has been closed since Start first opened.
  lose.Open();
  EXPECT_FALSE(start.IsOpen());
  EXPECT_FALSE(win.IsOpen());
  EXPECT_FALSE(child.IsOpen());
}

TEST_F(PanelsTest, HigherSortOrdersDrawAboveAndOtherChildrenKeepTheirPlace) {
  RecordingPanel& top = Make("Top");
  SceneObject& joystickArea = scene.CreateObject("Area", &canvas->GetTransform());
  RecordingPanel& bottom = Make("Bottom");
  top.Settings.SortOrder = 10;
  top.Settings.OpenAnimation.Kind = bottom.Settings.OpenAnimation.Kind = PanelAnimationKind::None;
  Frames(1);
  top.Open();
  bottom.Open();
  // The creation order was Top, Area, Bottom. The two screens trade the slots they held, 0 and 2,
  // while the plain object between them keeps index 1; sorting all the children would have moved
  // it.
  EXPECT_EQ(bottom.GetTransform().SiblingIndex(), 0);
  EXPECT_EQ(joystickArea.GetTransform().SiblingIndex(), 1);
  EXPECT_EQ(top.GetTransform().SiblingIndex(), 2);
  // The topmost screen takes the press.
  Take();
  ui->InjectPointer({0, {540, 960}, PointerPhase::Down});
  ui->InjectPointer({0, {540, 960}, PointerPhase::Up});
  EXPECT_EQ(Take(), (Journal{"Top.Down", "Top.Up"}));
}

TEST_F(PanelsTest, RegistryFindsScreensByType) {
  LogCapture capture(scene.GetLog());
  StartPanel& start = Make<StartPanel>("Start");
  WinPanel& win = Make<WinPanel>("Win");
  // Set after Make has returned, yet it still counts: the screen opens on start in the first frame
  // and not during creation.
  start.Settings.OpenOnStart = true;
  start.Settings.OpenAnimation.Kind = PanelAnimationKind::None;
  PanelRegistry& registry = PanelRegistry::Of(scene);
  EXPECT_EQ(registry.Get<StartPanel>(), &start);
  EXPECT_EQ(registry.GetPanel<WinPanel>(), &win);
  EXPECT_EQ(registry.Get<LosePanel>(), nullptr);
  EXPECT_EQ(registry.Open<LosePanel>(), nullptr);
  // A base type finds the first registered screen derived from it.
  EXPECT_EQ(registry.Get<RecordingPanel>(), &start);

  Frames(1);  // opens on start
  EXPECT_EQ(registry.OpenPanels(), (std::vector<PanelBase*>{&start}));
  EXPECT_EQ(registry.Open<WinPanel>(), &win);
  // Win has no instant animation and is only starting to open, but the list already includes it.
  // The order here is Start, then Win.
  EXPECT_EQ(registry.OpenPanels(), (std::vector<PanelBase*>{&start, &win}));
  EXPECT_EQ(registry.Close<StartPanel>(), &start);
  EXPECT_FALSE(start.IsOpen());

  // One screen per type: a second one is left out, with a line naming it.
  WinPanel& second = Make<WinPanel>("SecondWin");
  EXPECT_EQ(registry.Get<WinPanel>(), &win);
  EXPECT_TRUE(capture.Contains("SecondWin"));
  // The second screen of a type exists as an object but was not taken in: it gets no Init and
  // stays closed, and lookups keep returning the first.
  const Journal seen = Take();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "SecondWin.Init"), 0);
  EXPECT_FALSE(second.IsOpen());

  scene.Destroy(win.Object());
  Frames(1);
  // Destroying the registered screen leaves the type without one; the second screen, turned away
  // earlier, doesn't move up into its place. Only Start remains in the count.
  EXPECT_EQ(registry.Get<WinPanel>(), nullptr);
  EXPECT_EQ(registry.Count(), 1u);
}

}  // namespace
}  // namespace sj
