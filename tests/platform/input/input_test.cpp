// Touch input: event order and per-finger state, the UI's claim on a touch, and robustness
// against lost lifts, unknown fingers and absurd coordinates.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/window_events.h"

namespace sj {
namespace {

// Feeds raw touches to the input module and checks what its subscribers hear and which fingers it
// still holds. Injected events are queued and reach handlers only when a frame runs, so each test
// injects, calls `Frame`, and then looks. The fixture's subscription records every dispatched
// event together with the UI flag, in order, and the captured log shows which events were turned
// away with a warning. Tests that span several frames rely on fingers staying down between them.
struct Seen {
  PointerEvent Event;
  bool OverUi;
};

class InputTest : public testing::Test {
 protected:
  // `input` and `capture` both come from `scene`, so `scene` has to stay declared ahead of them.
  // The subscription is made before any test injects, which is why `seen` holds the whole history.
  InputTest() : input(Input(scene)), capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    input.OnPointer.Subscribe([this](const PointerEvent& e, bool overUi) {
      seen.push_back({e, overUi});
    });
  }

  void Frame() { scene.RunFrame(1.f / 60); }
  void Down(int finger, float x, float y) { input.Inject({finger, {x, y}, PointerPhase::Down}); }
  void Move(int finger, float x, float y) { input.Inject({finger, {x, y}, PointerPhase::Move}); }
  void Up(int finger, float x, float y) { input.Inject({finger, {x, y}, PointerPhase::Up}); }

  std::vector<PointerPhase> Phases() const {
    std::vector<PointerPhase> out;
    for (const auto& s : seen) out.push_back(s.Event.Phase);
    return out;
  }
  // Counts only lines carrying the module's own prefix, so log lines from elsewhere in the scene
  // do not disturb the totals.
  int Warnings() const {
    int count = 0;
    for (const auto& line : capture.Lines()) count += line.find("Input:") != std::string::npos;
    return count;
  }

  Scene scene;
  InputModule& input;
  LogCapture capture;
  std::vector<Seen> seen;
};

TEST_F(InputTest, EventsWaitForTheInputPhaseAndKeepTheirOrder) {
  // An empty first frame puts the touch on the second one. That makes the expected start time 2/60
  // s, which a start time left at zero could not match.
  Frame();
  Down(0, 100, 200);
  Move(0, 120, 240);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(input.AnyPointerDown());

  Frame();
  ASSERT_EQ(Phases(), (std::vector{PointerPhase::Down, PointerPhase::Move}));
  ASSERT_EQ(input.Pointers().size(), 1u);
  const PointerState& p = input.Pointers()[0];
  EXPECT_EQ(p.Position, glm::vec2(120, 240));
  // The move changes `Position` only. `StartPosition` keeps the place of the Down, so the two
  // together give the drag so far.
  EXPECT_EQ(p.StartPosition, glm::vec2(100, 200));
  EXPECT_NEAR(p.StartRealTime, 2.0 / 60, 1e-6);
  EXPECT_FALSE(p.OverUi);

  Up(0, 130, 250);
  Frame();
  EXPECT_EQ(seen.back().Event.Phase, PointerPhase::Up);
  EXPECT_EQ(seen.back().Event.Position, glm::vec2(130, 250));
  EXPECT_FALSE(input.AnyPointerDown());
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(InputTest, TwoFingersAreTrackedApartAndTheFirstTouchLeads) {
  Down(0, 10, 10);
  Down(1, 400, 500);
  Frame();
  ASSERT_EQ(input.Pointers().size(), 2u);
  EXPECT_EQ(input.FirstPointer()->FingerId, 0);

  Move(1, 410, 520);
  // Lifting the leading finger hands the lead to the one still down, and finger 1 keeps its id
  // although it is now the only entry.
  Up(0, 12, 12);
  Frame();
  ASSERT_EQ(input.Pointers().size(), 1u);
  EXPECT_EQ(input.FirstPointer()->FingerId, 1);
  EXPECT_EQ(input.FindPointer(1)->Position, glm::vec2(410, 520));
  EXPECT_EQ(input.FindPointer(0), nullptr);
}

TEST_F(InputTest, TheUiOwnsTouchesThatStartOnItAndSeesEveryEvent) {
  std::vector<PointerPhase> uiSaw;
  // A button strip across the top of the screen.
  input.SetUiConsumer([&](const PointerEvent& e) {
    uiSaw.push_back(e.Phase);
    return e.Position.y > 800;
  });

  Down(0, 270, 900);  // on the button
  Move(0, 270, 100);  // dragged off it: still the UI's touch
  Up(0, 270, 100);
  Down(1, 270, 100);  // on the game
  Move(1, 270, 900);  // dragged over the button: still the game's touch
  Up(1, 270, 900);
  Frame();

  ASSERT_EQ(seen.size(), 6u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(seen[i].OverUi) << i;
  for (int i = 3; i < 6; ++i) EXPECT_FALSE(seen[i].OverUi) << i;
  EXPECT_EQ(uiSaw.size(), 6u);
  EXPECT_FALSE(input.AnyPointerDown());
}

TEST_F(InputTest, AbsurdCoordinatesAreDroppedOrClampedWithoutStuckFingers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();

  Down(0, nan, 10);  // dropped: no touch begins
  // Finite, but so far out that it is dropped like the NaN, which makes two warnings. Positions
  // only slightly outside the window are clamped instead.
  Down(1, 1e9f, 1e9f);
  Frame();
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(input.AnyPointerDown());
  EXPECT_EQ(Warnings(), 2);

  Down(2, 100, 100);
  Move(2, inf, 50);    // dropped, the finger stays where it was
  // Each axis is clamped by itself on the 540x960 screen: x -50 becomes 0 and y 1200 becomes 960.
  Move(2, -50, 1200);  // a drag past the window's corner: clamped to it
  Frame();
  EXPECT_EQ(input.FindPointer(2)->Position, glm::vec2(0, 960));
  EXPECT_EQ(seen.back().Event.Position, glm::vec2(0, 960));

  // Dropping this lift like other bad events would leave finger 2 down for good, so it is
  // delivered with the last good position, (0, 960).
  Up(2, nan, nan);  // a lift must still lift: at the last position
  Frame();
  EXPECT_FALSE(input.AnyPointerDown());
  EXPECT_EQ(seen.back().Event.Phase, PointerPhase::Up);
  EXPECT_EQ(seen.back().Event.Position, glm::vec2(0, 960));
  // One test covers both axes, since a NaN or an infinity in either makes the sum non-finite.
  for (const auto& s : seen) EXPECT_TRUE(std::isfinite(s.Event.Position.x + s.Event.Position.y));
}

TEST_F(InputTest, BadEventsLogAFewLinesThenStayQuiet) {
  for (int i = 0; i < 50; ++i) Down(0, std::numeric_limits<float>::quiet_NaN(), 0);
  // A phase outside the enum counts as a bad event too, bringing the total to 51 while the log
  // still stops at 11 lines.
  input.Inject({0, {1, 1}, static_cast<PointerPhase>(42)});
  Frame();
  EXPECT_EQ(Warnings(), 11);  // ten lines, then one "further..." line
  EXPECT_TRUE(capture.Contains("further bad pointer events"));
  EXPECT_TRUE(seen.empty());
}

TEST_F(InputTest, CancelAllEndsEveryTouch) {
  Down(0, 10, 10);
  Down(3, 20, 20);
  Frame();
  // The cancels follow the same route as injected events and are looked for after the next frame.
  // Each carries its finger's last position, hence (20, 20) for finger 3.
  input.CancelAll();
  Frame();
  EXPECT_FALSE(input.AnyPointerDown());
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2].Event.Phase, PointerPhase::Cancel);
  EXPECT_EQ(seen[3].Event.Phase, PointerPhase::Cancel);
  EXPECT_EQ(seen[3].Event.Position, glm::vec2(20, 20));
}

TEST_F(InputTest, LiftsAndMovesOfUnknownFingersAreIgnored) {
  // A lift, a move and a cancel with no touch behind them are dropped without a warning, unlike
  // malformed events, so they do not use up the limited log lines.
  Up(5, 10, 10);
  Move(6, 10, 10);
  input.Inject({7, {10, 10}, PointerPhase::Cancel});
  Frame();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Warnings(), 0);

  Down(0, 10, 10);
  Up(0, 10, 10);
  Up(0, 10, 10);  // a duplicate lift
  Frame();
  EXPECT_EQ(Phases(), (std::vector{PointerPhase::Down, PointerPhase::Up}));
}

// Handlers see a Cancel at the old position before the new Down, so every Down they hear is closed
// before the same finger starts again. The new touch has its own start position.
TEST_F(InputTest, ASecondDownOfTheSameFingerEndsTheLostTouchFirst) {
  Down(0, 10, 10);
  Frame();
  Down(0, 300, 300);  // the lift between them never arrived (released outside the window)
  Frame();
  EXPECT_EQ(Phases(), (std::vector{PointerPhase::Down, PointerPhase::Cancel, PointerPhase::Down}));
  EXPECT_EQ(seen[1].Event.Position, glm::vec2(10, 10));
  ASSERT_EQ(input.Pointers().size(), 1u);
  EXPECT_EQ(input.Pointers()[0].StartPosition, glm::vec2(300, 300));
}

TEST_F(InputTest, FingersBeyondTheLimitAreDropped) {
  // The `<=` sends one finger more than the limit. Only that last Down warns; its lift is then one
  // of an unknown finger and passes silently, which leaves one warning and no extra event.
  for (int f = 0; f <= InputModule::MAX_POINTERS; ++f) Down(f, 10, 10);
  Up(InputModule::MAX_POINTERS, 10, 10);
  Frame();
  EXPECT_EQ(input.Pointers().size(), static_cast<std::size_t>(InputModule::MAX_POINTERS));
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(InputModule::MAX_POINTERS));
}

TEST_F(InputTest, EventsRaisedFromAHandlerWaitForTheNextFrame) {
  // Injects while the queue is being dispatched. Holding the new event for the next frame keeps a
  // handler that answers events with events from extending the current dispatch without end.
  input.OnPointer.Subscribe([&](const PointerEvent& e, bool) {
    if (e.Phase == PointerPhase::Down) input.Inject({e.FingerId, e.Position, PointerPhase::Up});
  });
  Down(0, 10, 10);
  Frame();
  EXPECT_EQ(Phases(), std::vector{PointerPhase::Down});
  Frame();
  EXPECT_EQ(Phases(), (std::vector{PointerPhase::Down, PointerPhase::Up}));
}

TEST_F(InputTest, TheWindowsEventsFeedTheModule) {
  GetWindowEvents(scene).OnPointer.Raise({0, {50, 60}, PointerPhase::Down});
  GetWindowEvents(scene).OnPointer.Raise({1, {70, 80}, PointerPhase::Down});
  EXPECT_TRUE(seen.empty());  // pumped before the frame, dispatched in its input phase
  Frame();
  EXPECT_EQ(input.Pointers().size(), 2u);
  // Losing focus cancels both fingers, which would otherwise stay down with no lift to end them.
  GetWindowEvents(scene).OnFocusLost.Raise();  // a lift outside an unfocused window never comes
  Frame();
  EXPECT_FALSE(input.AnyPointerDown());
  EXPECT_EQ(Phases(), (std::vector{PointerPhase::Down, PointerPhase::Down, PointerPhase::Cancel,
                                   PointerPhase::Cancel}));
}

TEST_F(InputTest, ScreenSizeAndDensityComeFromTheScreen) {
  Screen(scene) = ScreenInfo{400, 800, 400.f};
  EXPECT_EQ(input.ScreenSize(), glm::vec2(400, 800));
  EXPECT_FLOAT_EQ(input.PixelsToInches({40, 0}).x, 0.1f);  // 40 pixels = 0.1 inch at 400 dpi
  // Zero, negative and NaN densities all fall back to 160, so the conversion to inches never
  // divides by an unusable value.
  for (float bad : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN()}) {
    Screen(scene).Dpi = bad;
    EXPECT_FLOAT_EQ(input.Dpi(), 160.f) << bad;
  }
  // Inside the 540x960 default in height but outside the new 400x800 size on both axes, so the
  // result shows that clamping uses the current screen.
  Down(0, 700, 900);  // clamped to the smaller screen
  Frame();
  EXPECT_EQ(input.FindPointer(0)->Position, glm::vec2(400, 800));
}

}  // namespace
}  // namespace sj
