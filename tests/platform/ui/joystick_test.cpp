// On-screen joysticks driven by injected touches through the input module and the UI service:
// direction, dead zone and normalisation, axis options and snapping, the three modes, the touch
// events and their order on release, finger ownership, and no stuck press on cancel.
#include "platform/ui/joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input_events.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

// With a 1080 x 1920 screen the canvas unit is one pixel. The default layout puts the area over
// the lower half (0..1080 x 0..960) and the background (radius 150) at its centre.
constexpr glm::vec2 kCenter{540.f, 480.f};
constexpr float kRadius = 150.f;

class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    Screen(scene) = ScreenInfo{1080, 1920, 160.f};
    UiSystem::Ensure(scene);
    canvas = &scene.CreateObject("Canvas").AddComponent<UiCanvas>();
  }

  // The frame after creation lets the layout place the rectangles before a test touches the screen
  // or reads a position.
  template <class T = Joystick>
  T& Make(const JoystickLayout& layout = {}) {
    T& joystick = CreateJoystick<T>(scene, canvas->GetTransform(), layout);
    Frame();
    return joystick;
  }

  void Frame() { scene.RunFrame(1.f / 60.f); }
  // An injected touch is acted on by the frame that follows, so a test can read the joystick's
  // state as soon as this returns. Each call is therefore also one frame of scene time.
  void Send(PointerPhase phase, glm::vec2 at, int finger = 0) {
    Input(scene).Inject({finger, at, phase});
    Frame();
  }
  void Down(glm::vec2 at, int finger = 0) { Send(PointerPhase::Down, at, finger); }
  void Move(glm::vec2 at, int finger = 0) { Send(PointerPhase::Move, at, finger); }
  void Up(glm::vec2 at, int finger = 0) { Send(PointerPhase::Up, at, finger); }

  Scene scene;
  UiCanvas* canvas = nullptr;
};

void ExpectVec(glm::vec2 actual, glm::vec2 expected, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// The direction is the offset over 150: (-90, -120) gives (-0.6, -0.8), while (300, 300) gives (2,
// 2) and is cut back to length 1. The dead zone uses the same unit: 30 pixels are 0.2, below 0.25,
// and read as zero; 45 pixels read as the full 0.3, with no rescaling past the threshold.
TEST_F(JoystickTest, DirectionIsTheOffsetOverTheRadiusWithDeadZoneAndNormalisation) {
  struct Case {
    const char* name;
    glm::vec2 offset;  // pixels from the background's centre
    float deadZone;
    JoystickAxis axis;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {"half right", {75, 0}, 0.f, JoystickAxis::Both, {0.5f, 0.f}},
      {"inside the circle", {-90, -120}, 0.f, JoystickAxis::Both, {-0.6f, -0.8f}},
      {"beyond the rim is normalised", {0, 450}, 0.f, JoystickAxis::Both, {0.f, 1.f}},
      {"diagonal beyond the rim", {300, 300}, 0.f, JoystickAxis::Both, {0.7071068f, 0.7071068f}},
      {"inside the dead zone", {30, 0}, 0.25f, JoystickAxis::Both, {0.f, 0.f}},
      {"just past the dead zone", {45, 0}, 0.25f, JoystickAxis::Both, {0.3f, 0.f}},
      {"horizontal only", {75, 120}, 0.f, JoystickAxis::Horizontal, {0.5f, 0.f}},
      {"vertical only", {75, 120}, 0.f, JoystickAxis::Vertical, {0.f, 0.8f}},
  };
  FixedJoystick& joystick = Make<FixedJoystick>();
  // With a range of 0.5 the half right case moves the handle by 0.5 x 150 x 0.5 = 37.5.
  joystick.SetHandleRange(0.5f);
  for (const Case& c : cases) {
    joystick.SetDeadZone(c.deadZone);
    joystick.AxisOptions = c.axis;
    Down(kCenter + c.offset);
    ExpectVec(joystick.Direction(), c.expected, c.name);
    // The handle shows the input at half the radius.
    ExpectVec(joystick.Handle->AnchoredPosition, c.expected * kRadius * 0.5f, c.name);
    // One joystick serves all the cases, so each has to let go before the next can press.
    Up(kCenter + c.offset);
    ExpectVec(joystick.Direction(), {0, 0}, c.name);
    ExpectVec(joystick.Handle->AnchoredPosition, {0, 0}, c.name);
  }
}

TEST_F(JoystickTest, SnappingPicksTheAxisOfTheSector) {
  FixedJoystick& joystick = Make<FixedJoystick>();
  // Snapping turns amounts into signs. (100, 20) is about 11 degrees off the horizontal, so y
  // drops out and x becomes 1, although 100 / 150 is only 0.67. A diagonal keeps both axes at full
  // size, so its length exceeds 1.
  joystick.SnapX = joystick.SnapY = true;
  struct Case {
    glm::vec2 offset;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{100, 20}, {1, 0}},     // near the horizontal axis
      {{-20, 100}, {0, 1}},    // near the vertical axis
      {{-80, -70}, {-1, -1}},  // a diagonal keeps both
  };
  for (const Case& c : cases) {
    Down(kCenter + c.offset);
    ExpectVec(joystick.Direction(), c.expected);
    Up(kCenter + c.offset);
  }
}

TEST_F(JoystickTest, RadiusIsMeasuredInScreenPixelsOfTheScaledCanvas) {
  Screen(scene) = ScreenInfo{540, 960, 160.f};  // half the reference: a canvas unit is 0.5 px
  FixedJoystick& joystick = Make<FixedJoystick>();
  // The area's centre is now at (270, 240) and the radius covers 75 pixels, so 37.5 is half.
  // Dividing by an unscaled 150 would give 0.25.
  Down({270.f + 37.5f, 240.f});
  ExpectVec(joystick.Direction(), {0.5f, 0.f});
}

TEST_F(JoystickTest, EndListenersReadTheLastDirectionBeforeItResets) {
  Joystick& joystick = Make();
  std::vector<std::string> events;
  // A value outside the range of a direction, so an end event that didn't arrive can't pass for a
  // reading.
  glm::vec2 directionAtEnd{-9.f};
  bool startedAtEnd = false;
  joystick.OnInputStart.Subscribe([&](glm::vec2 p) {
    events.push_back("start");
    ExpectVec(p, kCenter);
  });
  joystick.OnInputEnd.Subscribe([&](glm::vec2 p) {
    events.push_back("end");
    ExpectVec(p, kCenter + glm::vec2(0, 300));
    // Read inside the callback, while the release is being handled. Code that acts on the last aim
    // needs the direction and the started flag to be cleared only after this event.
    directionAtEnd = joystick.Direction();
    startedAtEnd = joystick.HasInputStarted();
  });

  Down(kCenter);
  EXPECT_TRUE(joystick.HasInputStarted());
  Move(kCenter + glm::vec2(0, 300));
  ExpectVec(joystick.Direction(), {0, 1});
  Up(kCenter + glm::vec2(0, 300));

  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  ExpectVec(directionAtEnd, {0, 1});
  EXPECT_TRUE(startedAtEnd);
  ExpectVec(joystick.Direction(), {0, 0});
  EXPECT_FALSE(joystick.HasInputStarted());
}

TEST_F(JoystickTest, FloatingJoystickAppearsUnderTheFingerAndRestsAtItsCentre) {
  Joystick& joystick = Make();
  SceneObject& rest = scene.CreateObject("Rest", &canvas->GetTransform());
  EnsureUiRect(rest).Place({0.5f, 0.f}, {10, 10}, {0, 300});  // screen (540, 300)
  joystick.SetJoystickCenter(&rest.GetTransform());
  joystick.SetMode(JoystickMode::Floating);
  Frame();
  EXPECT_FALSE(joystick.Background->Object().ActiveSelf());

  // The press itself moves the background under the finger, so the direction starts at zero
  // wherever the finger lands, and the 75 pixels that follow are half a radius.
  Down({200, 700});
  EXPECT_TRUE(joystick.Background->Object().ActiveSelf());
  ExpectVec(joystick.BackgroundScreenCenter(), {200, 700});
  ExpectVec(joystick.Direction(), {0, 0});
  Move({200 + 75, 700});
  ExpectVec(joystick.Direction(), {0.5f, 0});

  Up({275, 700});
  EXPECT_FALSE(joystick.Background->Object().ActiveSelf());
  // The hidden background still reports a centre, now that of the rest object and not the place of
  // the last press.
  ExpectVec(joystick.BackgroundScreenCenter(), {540, 300});
}

// The background follows by the part of the drag beyond threshold times multiplier: 3 - 1 = 2
// radii, then 3 - 2 = 1, while 3 - 4 is negative and leaves it in place. The finger ends at least
// one radius from it in each case, so the direction stays (1, 0).
TEST_F(JoystickTest, DynamicJoystickIsPulledAfterTheFingerPastTheThreshold) {
  struct Case {
    float multiplier;
    float expectedCenterX;  // after a drag 3 radii to the right, threshold 1 radius
  };
  for (const Case c : {Case{1.f, 540.f + 2 * kRadius}, Case{2.f, 540.f + kRadius},
                       Case{4.f, 540.f}}) {
    Joystick& joystick = Make();
    joystick.SetMode(JoystickMode::Dynamic);
    joystick.SetMoveThreshold(1.f);
    joystick.MoveTresholdMultiplier = c.multiplier;
    Down(kCenter);
    Move(kCenter + glm::vec2(3 * kRadius, 0));
    ExpectVec(joystick.BackgroundScreenCenter(), {c.expectedCenterX, kCenter.y});
    ExpectVec(joystick.Direction(), {1, 0});
    Up(kCenter + glm::vec2(3 * kRadius, 0));
    // The next case puts its joystick in the same place, so this one has to be gone before the
    // next press lands.
    scene.Destroy(joystick.Object());
    Frame();
  }
}

TEST_F(JoystickTest, TheFirstFingerOwnsTheJoystick) {
  Joystick& joystick = Make();
  int starts = 0;
  int ends = 0;
  joystick.OnInputStart.Subscribe([&](glm::vec2) { ++starts; });
  joystick.OnInputEnd.Subscribe([&](glm::vec2) { ++ends; });

  Down(kCenter + glm::vec2(75, 0), 0);
  // The second finger lands inside the area, so ownership keeps it out, not position. Neither its
  // move nor its lift may steer or end the press of finger 0.
  Down({900, 100}, 1);
  Move({100, 100}, 1);
  ExpectVec(joystick.Direction(), {0.5f, 0});
  Up({100, 100}, 1);
  EXPECT_TRUE(joystick.HasInputStarted());
  EXPECT_EQ(ends, 0);

  Move(kCenter + glm::vec2(0, -75), 0);
  ExpectVec(joystick.Direction(), {0, -0.5f});
  Up(kCenter, 0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(joystick.HasInputStarted());
}

TEST_F(JoystickTest, NoPressStaysStuck) {
  Joystick& joystick = Make();
  int ends = 0;
  joystick.OnInputEnd.Subscribe([&](glm::vec2) { ++ends; });

  // A drag that leaves the window is clamped to its edge and still steers.
  Down(kCenter);
  // Clamped to y = 0, the finger is 480 pixels below the centre, or 3.2 radii, which normalises to
  // -1.
  Move({540, -4000});
  ExpectVec(joystick.Direction(), {0, -1});
  Send(PointerPhase::Cancel, {540, 0});
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(joystick.HasInputStarted());
  ExpectVec(joystick.Direction(), {0, 0});

  // Focus lost mid-drag.
  Down(kCenter);
  Move(kCenter + glm::vec2(100, 0));
  Input(scene).CancelAll();
  Frame();
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(joystick.IsHeld());

  // Switched off mid-drag; the later lift of that finger is ignored.
  Down(kCenter);
  joystick.SetEnabled(false);
  // No frame runs in between: disabling raises the end event within the call.
  EXPECT_EQ(ends, 3);
  EXPECT_FALSE(joystick.HasInputStarted());
  Up(kCenter);
  EXPECT_EQ(ends, 3);
  joystick.SetEnabled(true);
  Down(kCenter + glm::vec2(75, 0));
  ExpectVec(joystick.Direction(), {0.5f, 0});
}

TEST_F(JoystickTest, ResetZeroesTheInputAndReturnsTheBackgroundToItsCentre) {
  JoystickLayout layout;
  layout.BackgroundPosition = {-200, 0};  // fixed at screen (340, 480)
  Joystick& joystick = Make(layout);
  SceneObject& rest = scene.CreateObject("Rest", &canvas->GetTransform());
  EnsureUiRect(rest).Place({0.5f, 0.f}, {10, 10}, {100, 200});  // screen (640, 200)
  joystick.SetMode(JoystickMode::Dynamic);
  Down({340, 480});
  Move({340 + 600, 480});
  ASSERT_GT(joystick.Direction().x, 0.9f);

  // The finger is still down and has pulled the background along, so the reset has to undo both
  // the input and the shift, without waiting for a frame.
  joystick.Reset();
  ExpectVec(joystick.Direction(), {0, 0});
  ExpectVec(joystick.Handle->AnchoredPosition, {0, 0});
  ExpectVec(joystick.BackgroundScreenCenter(), {340, 480});  // no centre set: the fixed place

  joystick.SetJoystickCenter(&rest.GetTransform());
  joystick.Reset();
  ExpectVec(joystick.BackgroundScreenCenter(), {640, 200});
  scene.Destroy(rest);
  Frame();
  // The joystick doesn't keep the rest object alive; once that is destroyed, the centre reads as
  // null and not as a dangling pointer.
  EXPECT_EQ(joystick.JoystickCenter(), nullptr);
}

TEST_F(JoystickTest, WidgetsAboveTheAreaTakeTheirPresses) {
  Joystick& joystick = Make();
  SceneObject& buttonObject = scene.CreateObject("Button", &canvas->GetTransform());
  // The button lies over the joystick's area and is a later sibling, so it is hit first and takes
  // the whole press.
  EnsureUiRect(buttonObject).Place({0.f, 0.f}, {200, 200}, {100, 100});
  buttonObject.AddComponent<UiImage>();
  UiButton& button = buttonObject.AddComponent<UiButton>();
  int clicks = 0;
  button.OnClick.Subscribe([&] { ++clicks; });

  Down({100, 100});
  Up({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(joystick.HasInputStarted());

  // Above the lower half nothing of the joystick takes the finger.
  Down({540, 1500});
  EXPECT_FALSE(joystick.HasInputStarted());
  Up({540, 1500});
}

}  // namespace
}  // namespace sj
