// The touch panel, the input manager over it, GameManager's input handlers and the scripted
// movement input, driven by injected and scripted touches on a fresh headless scene.
#include "game/core/input_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/core/input_manager.h"
#include "game/player/scriptable_movement_input_behaviour.h"
#include "platform/input/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/animation/tween_runner.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

constexpr float kDpi = 400.f;  // 40 pixels make a swipe

// Every panel event of one frame, as "<frame>:<event>".
class InputPanelTest : public ::testing::Test {
 protected:
  // Builds the canvas, a panel stretched across it and the manager. Record comes before the first
  // frame so that an event raised from that frame on is already heard.
  InputPanelTest() {
    Screen(scene) = ScreenInfo{1080, 1920, kDpi};
    TweenRunner::Of(scene);
    UiSystem::Ensure(scene);
    UiCanvas& canvas = scene.CreateObject("Canvas").AddComponent<UiCanvas>();
    SceneObject& object = scene.CreateObject("InputPanel", &canvas.GetTransform());
    EnsureUiRect(object).Stretch();
    panel = &object.AddComponent<InputPanel>();
    manager = &scene.CreateObject("InputManager").AddComponent<InputManager>();
    Record();
    Frame();  // the panel opens on its first frame
  }

  // Discrete events go into the event list, while movement is summed and the latest position
  // overwritten. Heard therefore never lists movement, and tests can compare it exactly however
  // many move events a touch brings.
  void Record() {
    // Builds a handler for the events that carry a position. The name is kept as a bare pointer,
    // which works because the callers pass string literals.
    const auto position = [this](const char* name) {
      return [this, name](glm::vec2 v) {
        Note(name);
        positions.push_back(v);
      };
    };
    panel->OnTap.Subscribe(position("Tap"));
    panel->OnInputStart.Subscribe(position("Start"));
    panel->OnInputEnd.Subscribe(position("End"));
    panel->OnInputMove.Subscribe([this](glm::vec2 d) { moved += d; });
    panel->OnInputMovePosition.Subscribe([this](glm::vec2 p) { lastMovePosition = p; });
    panel->OnSwipeLeft.Subscribe([this] { Note("Left"); });
    panel->OnSwipeRight.Subscribe([this] { Note("Right"); });
    panel->OnSwipeUp.Subscribe([this] { Note("Up"); });
    panel->OnSwipeDown.Subscribe([this] { Note("Down"); });
  }
  // The frame number in front lets a test tell whether two events came in the same frame.
  void Note(const char* what) {
    events.push_back(std::to_string(scene.GetTime().FrameCount()) + ":" + what);
  }
  // Cuts each entry after its first colon, so "12:Right" becomes "Right". The list is not cleared,
  // so a test with several touches sees them all unless it clears events itself.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const std::string& e : events) out.push_back(e.substr(e.find(':') + 1));
    return out;
  }

  void Frame() { scene.RunFrame(1.f / 60.f); }
  // Takes the position in pixels and runs one frame per phase, so Down, Move and Up are never
  // handled together in one frame.
  void Send(PointerPhase phase, glm::vec2 at, int finger = 0) {
    Input(scene).Inject({finger, at, phase});
    Frame();
  }
  // Down, one move by `inches`, up: three frames.
  void Touch(glm::vec2 from, glm::vec2 inches) {
    // The start is in pixels and the distance in inches: 0.5 inches at 400 dpi moves the finger
    // 200 pixels.
    Send(PointerPhase::Down, from);
    Send(PointerPhase::Move, from + inches * kDpi);
    Send(PointerPhase::Up, from + inches * kDpi);
  }

  Scene scene;
  InputPanel* panel = nullptr;
  InputManager* manager = nullptr;
  std::vector<std::string> events;
  std::vector<glm::vec2> positions;
  glm::vec2 moved{0.f};
  glm::vec2 lastMovePosition{0.f};
};

using Names = std::vector<std::string>;

TEST_F(InputPanelTest, SwipesAreMeasuredInInchesOfScreen) {
  struct Case {
    const char* name;
    glm::vec2 pixels;
    Names expected;
  };
  // The cases sit on both sides of the threshold: 39 pixels are 0.0975 inches and stay a tap, 41
  // pixels are 0.1025 inches and make a swipe. Positive y counts as up. A touch that swiped ends
  // without a Tap, and a diagonal raises its horizontal swipe before its vertical one.
  const Case cases[] = {
      {"39 px right is a tap", {39, 0}, {"Start", "End", "Tap"}},
      {"41 px right", {41, 0}, {"Start", "Right", "End"}},
      {"41 px left", {-41, 0}, {"Start", "Left", "End"}},
      {"41 px up", {0, 41}, {"Start", "Up", "End"}},
      {"41 px down", {0, -41}, {"Start", "Down", "End"}},
      {"diagonal down and left", {-60, -60}, {"Start", "Left", "Down", "End"}},
  };
  for (const Case& c : cases) {
    // The fixture's list keeps growing across touches, so each case has to start from an empty
    // one.
    events.clear();
    Touch({500, 900}, c.pixels / kDpi);
    EXPECT_EQ(Heard(), c.expected) << c.name;
  }
}

TEST_F(InputPanelTest, AShortTouchIsATapAfterItsEnd) {
  // 0.08 inches are 32 pixels, under the 40 that make a swipe.
  Touch({400, 800}, {0.08f, 0.f});
  EXPECT_EQ(Heard(), (Names{"Start", "End", "Tap"}));
  ASSERT_EQ(positions.size(), 3u);
  // The panel reports positions in inches, so pixel (400, 800) is expected as (1, 2) and the end
  // of the touch as (1.08, 2). The positions list follows the event order: Start, End, Tap.
  const glm::vec2 start = glm::vec2(400, 800) / kDpi;
  const glm::vec2 end = start + glm::vec2(0.08f, 0.f);
  EXPECT_NEAR(positions[0].x, start.x, 1e-5f);
  EXPECT_NEAR(positions[1].x, end.x, 1e-5f);
  EXPECT_NEAR(positions[2].x, end.x, 1e-5f);
  EXPECT_NEAR(positions[2].y, end.y, 1e-5f);
  // The per-frame movements add up to the whole move, in inches.
  EXPECT_NEAR(moved.x, 0.08f, 1e-5f);
  EXPECT_NEAR(lastMovePosition.x, end.x, 1e-5f);
  EXPECT_FALSE(panel->IsInputActive());
}

TEST_F(InputPanelTest, ADiagonalRaisesTwoSwipesInOneFrameAndNoTap) {
  Send(PointerPhase::Down, {300, 600});
  // 80 pixels right and 60 up, so both axes pass the threshold in the same move.
  Send(PointerPhase::Move, glm::vec2(300, 600) + glm::vec2(0.2f, 0.15f) * kDpi);
  // Moving on raises nothing more during this touch.
  Send(PointerPhase::Move, glm::vec2(300, 600) + glm::vec2(-0.5f, -0.5f) * kDpi);
  Send(PointerPhase::Up, glm::vec2(300, 600));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(Heard(), (Names{"Start", "Right", "Up", "End"}));
  // Entry 0 is Start, so entries 1 and 2 are the two swipes; equal prefixes mean they were raised
  // in one frame.
  const std::string swipeFrame = events[1].substr(0, events[1].find(':'));
  EXPECT_EQ(events[2].substr(0, events[2].find(':')), swipeFrame);
}

TEST_F(InputPanelTest, TheFirstOfTwoFingersDrivesThePanel) {
  Send(PointerPhase::Down, {500, 500}, 0);
  Send(PointerPhase::Down, {800, 800}, 1);
  Send(PointerPhase::Move, {100, 100}, 1);  // far enough for a swipe, but not the driver
  Send(PointerPhase::Up, {100, 100}, 1);
  EXPECT_TRUE(panel->IsInputActive());
  // 500 / 400 is 1.25 inches. Finger 0 has only gone down so far, so the panel reports the driving
  // touch's position without a Move phase, and finger 1's moves have not replaced it.
  EXPECT_NEAR(lastMovePosition.x, 500 / kDpi, 1e-5f);
  // 30 pixels up stay under the threshold, so the driving finger ends in a Tap.
  Send(PointerPhase::Move, {500, 530}, 0);
  Send(PointerPhase::Up, {500, 530}, 0);
  EXPECT_EQ(Heard(), (Names{"Start", "End", "Tap"}));
  EXPECT_NEAR(positions.back().y, 530 / kDpi, 1e-5f);
}

TEST_F(InputPanelTest, ScriptedSwipeUp) {
  auto script = ParseScriptedInput(
      R"({"touches": [{"time": 0.1, "action": "drag", "from": [540, 400], "to": [540, 700],
                       "duration": 0.2}]})",
      "swipe.json", scene.GetLog());
  ASSERT_TRUE(script);
  PlayScriptedInput(scene, *script);
  // 40 frames last about 0.67 seconds, well past the end of the drag at 0.1 + 0.2 = 0.3 seconds.
  // The drag covers 300 pixels, or 0.75 inches.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(Heard(), (Names{"Start", "Up", "End"}));
}

TEST_F(InputPanelTest, ManagerTracksTheTouchAndPassesSubscriptions) {
  ASSERT_EQ(InputManager::Instance(scene), manager);
  EXPECT_EQ(manager->GetInputPanel(), panel);
  // The handlers hold these counters by reference, so they are declared before the subscriptions
  // and outlive them.
  int taps = 0;
  int swipes = 0;
  Subscription tap = manager->SubscribeOnTap([&](glm::vec2) { ++taps; });
  Subscription swipe = manager->SubscribeOnSwipeRight([&] { ++swipes; });

  Send(PointerPhase::Down, {500, 500});
  EXPECT_TRUE(manager->HasInputStarted());
  Send(PointerPhase::Up, {500, 500});
  EXPECT_FALSE(manager->HasInputStarted());
  Touch({500, 500}, {0.5f, 0.f});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(swipes, 1);

  // Two ways to end a subscription: an explicit Reset, and assigning an empty Subscription over
  // it. The swipe and the tap that follow would raise both counters to 2 if either were still
  // connected.
  tap.Reset();
  swipe = Subscription();
  Touch({500, 500}, {0.5f, 0.f});
  Touch({500, 500}, {0.f, 0.f});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(swipes, 1);

  // Disabled, it stops following the panel.
  manager->SetEnabled(false);
  Send(PointerPhase::Down, {500, 500});
  EXPECT_FALSE(manager->HasInputStarted());
  Send(PointerPhase::Up, {500, 500});
}

// With no panel in the scene, subscribing yields an empty Subscription that tests false. Once a
// panel exists the manager finds it by itself, without being recreated or re-enabled.
TEST(InputManagerWithoutPanel, FindsNothingAndPicksThePanelUpLater) {
  Scene scene;
  TweenRunner::Of(scene);
  UiSystem::Ensure(scene);
  InputManager& manager = scene.CreateObject("InputManager").AddComponent<InputManager>();
  EXPECT_EQ(manager.GetInputPanel(), nullptr);
  EXPECT_FALSE(manager.SubscribeOnTap([](glm::vec2) {}));
  EXPECT_FALSE(manager.HasInputPanel());

  UiCanvas& canvas = scene.CreateObject("Canvas").AddComponent<UiCanvas>();
  SceneObject& object = scene.CreateObject("InputPanel", &canvas.GetTransform());
  EnsureUiRect(object).Stretch();
  InputPanel& panel = object.AddComponent<InputPanel>();
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(manager.GetInputPanel(), &panel);
  Input(scene).Inject({0, {100, 100}, PointerPhase::Down});
  scene.RunFrame(1.f / 60.f);
  // Shows that the manager not only returns the late panel but also follows its events.
  EXPECT_TRUE(manager.HasInputStarted());
}

// Hears every input handler of the base manager.
class RecordingGameManager : public GameManager {
 public:
  std::vector<std::string> Heard;

 protected:
  void OnTap(glm::vec2) override { Heard.push_back("Tap"); }
  void OnInputStart(glm::vec2) override { Heard.push_back("Start"); }
  void OnInputEnd(glm::vec2) override { Heard.push_back("End"); }
  void OnInputMovePosition(glm::vec2) override { Heard.push_back("MovePosition"); }
  void OnInputMove(glm::vec2) override { Heard.push_back("Move"); }
  void OnSwipeLeft() override { Heard.push_back("Left"); }
  void OnSwipeRight() override { Heard.push_back("Right"); }
  void OnSwipeUp() override { Heard.push_back("Up"); }
  void OnSwipeDown() override { Heard.push_back("Down"); }
};

// The first touch moves 60 pixels left and up, the second 60 right and down, which covers the four
// swipes. The third does not move and supplies the Tap, since a touch that swiped gives none.
TEST_F(InputPanelTest, GameManagerHearsEveryInputEventWhileEnabled) {
  auto& game = scene.CreateObject("GameManager").AddComponent<RecordingGameManager>();
  Send(PointerPhase::Down, {500, 500});
  Send(PointerPhase::Move, glm::vec2(500 - 60, 500 + 60));
  Send(PointerPhase::Up, glm::vec2(500 - 60, 500 + 60));
  Send(PointerPhase::Down, {500, 500});
  Send(PointerPhase::Move, glm::vec2(500 + 60, 500 - 60));
  Send(PointerPhase::Up, glm::vec2(500 + 60, 500 - 60));
  Touch({500, 500}, {0.f, 0.f});
  // Looks for each name instead of comparing the whole list, so order and repeats do not matter
  // here.
  for (const char* name : {"Tap", "Start", "End", "MovePosition", "Move", "Left", "Right", "Up",
                           "Down"})
    EXPECT_NE(std::find(game.Heard.begin(), game.Heard.end(), name), game.Heard.end()) << name;

  game.SetEnabled(false);
  // Cleared after disabling, so whatever arrived before that does not count.
  game.Heard.clear();
  Touch({500, 500}, {0.5f, 0.5f});
  EXPECT_TRUE(game.Heard.empty());
}

TEST(ScriptableMovementInput, CodeSetsTheMovementAndNeverJumps) {
  Scene scene;
  auto& input = scene.CreateObject("Boxer").AddComponent<ScriptableMovementInputBehaviour>();
  // Values are read back through the interface, the way the movement controller sees them.
  const ICharacterInput& asInput = input;
  EXPECT_EQ(asInput.GetMovementInput(), glm::vec2(0.f));
  input.SetMovementDirection({0.25f, -1.f});
  // Jump must leave the jump key unpressed, and neither StartMoving nor StopMoving may change the
  // direction that was set.
  input.Jump();
  input.StartMoving();
  EXPECT_EQ(asInput.GetHorizontalMovementInput(), 0.25f);
  EXPECT_EQ(asInput.GetVerticalMovementInput(), -1.f);
  EXPECT_FALSE(asInput.IsJumpKeyPressed());
  input.StopMoving();
  EXPECT_EQ(asInput.GetMovementInput(), glm::vec2(0.25f, -1.f));
  // The movement controller finds it through the interface on the boxer's object.
  EXPECT_EQ(input.Object().GetComponent<ICharacterInput>(), &asInput);
}

}  // namespace
}  // namespace sj
