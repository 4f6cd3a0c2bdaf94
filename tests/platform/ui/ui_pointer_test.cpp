// Hit-testing and pointer routing: the topmost graphic wins (sort order, then hierarchy), canvas
// groups multiply opacity and block or pass pointers, buttons click once on a down and an up
// inside, presses outside the UI reach the game, and no press stays stuck.
#include <vector>

#include "platform/input/input.h"
#include "ui_test_support.h"

namespace sj {
namespace {

using testing_ui::UiFixture;

// --- Hit-testing -------------------------------------------------------------------------------------

TEST_F(UiFixture, UiRaycastPicksTheTopmostGraphic) {
  // Every element below is centred on the same point, so the size of each one decides where it
  // shows past those above it.
  UiCanvas& low = MakeCanvas(0, "Low");
  UiCanvas& high = MakeCanvas(5, "High");
  UiImage& back = MakeImage(low, "Back", {0.5f, 0.5f}, {800, 800});
  UiImage& front = MakeImage(low, "Front", {0.5f, 0.5f}, {400, 400});  // later sibling: on top
  UiImage& child = MakeImage(front, "Child", {0.5f, 0.5f}, {100, 100});  // child: above its parent
  UiImage& popup = MakeImage(high, "Popup", {0.5f, 0.5f}, {50, 50});
  ui->UpdateLayouts();
  // The centre of the 1080 by 1920 screen, where the 0.5 anchors put all four images.
  const glm::vec2 center(540, 960);

  // Measured from the centre, the half widths are 25 for the popup, 50 for the child, 200 for the
  // front and 400 for the back. Steps of 40, 150 and 300 therefore each leave one more image
  // behind, and 450 lies past them all, which gives a null result instead of a canvas.
  EXPECT_EQ(ui->Raycast(center), &popup.Rect());
  EXPECT_EQ(ui->Raycast(center + glm::vec2(40, 0)), &child.Rect());
  EXPECT_EQ(ui->Raycast(center + glm::vec2(150, 0)), &front.Rect());
  EXPECT_EQ(ui->Raycast(center + glm::vec2(300, 0)), &back.Rect());
  EXPECT_EQ(ui->Raycast(center + glm::vec2(450, 0)), nullptr);

  // Sort order beats hierarchy; equal orders go by the order the canvases came in.
  high.SortOrder = -1;
  // At -1 the popup's canvas drops below the 0 of the other, so the child covers the popup
  // although the popup did not move.
  ui->UpdateLayouts();
  EXPECT_EQ(ui->Raycast(center), &child.Rect());
  // Both canvases are now at 0, and the one created second wins the tie.
  high.SortOrder = 0;
  ui->UpdateLayouts();
  EXPECT_EQ(ui->Raycast(center), &popup.Rect());

  // Graphics that do not take pointers, are disabled or inactive are passed over.
  popup.RaycastTarget = false;
  // Three separate ways to drop out are tried together: a flag on the popup, a disabled component
  // on the child and an inactive object for the front. With all of them gone, the back image is
  // the one left under the centre.
  child.SetEnabled(false);
  front.Object().SetActive(false);
  ui->UpdateLayouts();
  EXPECT_EQ(ui->Raycast(center), &back.Rect());
}

TEST_F(UiFixture, UiLabelsPassThePressToTheirButton) {
  UiCanvas& canvas = MakeCanvas();
  UiButton& button = MakeButton(canvas, "Button", {0.5f, 0.5f}, {400, 200});
  // The label covers the centre of the button and keeps its default pointer settings, so the click
  // has to get past it to count.
  UiRect& label = MakeRect(button, "Label", {0.5f, 0.5f}, {300, 100});
  label.Object().AddComponent<UiText>().SetText("Play");
  int clicks = 0;
  button.OnClick.Subscribe([&] { ++clicks; });
  Click({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, CanvasGroupOpacityMultipliesDownTheTree) {
  UiCanvas& canvas = MakeCanvas();
  UiImage& outer = MakeImage(canvas, "Outer", {0.5f, 0.5f}, {400, 400});
  UiImage& inner = MakeImage(outer, "Inner", {0.5f, 0.5f}, {200, 200});
  UiImage& leaf = MakeImage(inner, "Leaf", {0.5f, 0.5f}, {100, 100});
  outer.Object().AddComponent<CanvasGroup>().Alpha = 0.5f;
  CanvasGroup& innerGroup = inner.Object().AddComponent<CanvasGroup>();
  innerGroup.Alpha = 0.5f;
  leaf.Color = {1, 0, 0, 0.8f};
  // Alpha is worked out during layout, so a changed group shows in Rect().Alpha() after the next
  // layout.
  canvas.UpdateLayout();
  EXPECT_FLOAT_EQ(outer.Rect().Alpha(), 0.5f);
  // 0.5 from the outer group times 0.5 from the inner one. The leaf has no group and takes on the
  // same 0.25.
  EXPECT_FLOAT_EQ(inner.Rect().Alpha(), 0.25f);
  EXPECT_FLOAT_EQ(leaf.Rect().Alpha(), 0.25f);
  // The image's own colour alpha comes in last: 0.8 * 0.25 = 0.2. Rect().Alpha() leaves it out.
  EXPECT_FLOAT_EQ(leaf.DrawColor().a, 0.2f);

  // The inner group now starts the product afresh, so the outer 0.5 drops out and the leaf gets
  // 0.5 instead of 0.25.
  innerGroup.IgnoreParentGroups = true;
  canvas.UpdateLayout();
  EXPECT_FLOAT_EQ(leaf.Rect().Alpha(), 0.5f);
}

TEST_F(UiFixture, CanvasGroupsBlockOrPassPointers) {
  UiCanvas& below = MakeCanvas(0, "Below");
  UiCanvas& above = MakeCanvas(1, "Above");
  // Both buttons have the same place and size, so what differs at the centre is the sort order of
  // their canvases.
  UiButton& under = MakeButton(below, "Under", {0.5f, 0.5f}, {400, 400});
  UiButton& over = MakeButton(above, "Over", {0.5f, 0.5f}, {400, 400});
  // The group sits on the upper button's own object and so governs that button itself, not just
  // its children.
  CanvasGroup& group = over.Object().AddComponent<CanvasGroup>();
  int underClicks = 0;
  int overClicks = 0;
  under.OnClick.Subscribe([&] { ++underClicks; });
  over.OnClick.Subscribe([&] { ++overClicks; });
  const glm::vec2 center(540, 960);

  // Not interactable: the covered button gets nothing either, and the press is the UI's.
  group.Interactable = false;
  EXPECT_TRUE(Pointer(PointerPhase::Down, center));
  // Asked while the finger is still down, since the answer belongs to a press in progress.
  EXPECT_TRUE(ui->IsPointerOverUi(0));
  Pointer(PointerPhase::Up, center);
  EXPECT_EQ(overClicks, 0);
  EXPECT_EQ(underClicks, 0);
  EXPECT_FALSE(over.IsInteractable());
  // The tint is brought up to date by a frame. MakeButton sets the fade time to zero, so a single
  // frame reaches the full disabled colour.
  Frame();
  EXPECT_EQ(over.GetComponent<UiImage>()->Tint, over.Colors.Disabled);

  // Not blocking: the press goes through to the button below.
  group.Interactable = true;
  // Interactable is back on here, which shows that BlocksRaycasts alone is enough to take the
  // upper button out of hit-testing.
  group.BlocksRaycasts = false;
  Click(center);
  EXPECT_EQ(overClicks, 0);
  EXPECT_EQ(underClicks, 1);
}

// --- Buttons -----------------------------------------------------------------------------------------

class UiButtonTest : public UiFixture {
 protected:
  // The base fixture has already built the scene and the UI service when this body runs, so
  // canvases can be made here. A new fixture is built for each test, so clicks starts from 0 every
  // time.
  UiButtonTest() {
    canvas = &MakeCanvas();
    button = &MakeButton(*canvas, "Button", {0.5f, 0.5f}, {400, 200});
    button->OnClick.Subscribe([this] { ++clicks; });
    Frame();
  }
  // The button shows its state through the image on its own object, so the tint is read from
  // there.
  glm::vec4 Tint() const { return button->GetComponent<UiImage>()->Tint; }
  // The button spans x 340..740 and y 860..1060. This point is its centre, and the one below is
  // well clear of it.
  const glm::vec2 inside{540, 960};
  const glm::vec2 outside{100, 100};
  UiCanvas* canvas = nullptr;
  UiButton* button = nullptr;
  int clicks = 0;
};

TEST_F(UiButtonTest, ClicksOnceOnDownAndUpInside) {
  Pointer(PointerPhase::Down, inside);
  EXPECT_EQ(clicks, 0) << "a press alone is no click";
  Pointer(PointerPhase::Up, inside);
  EXPECT_EQ(clicks, 1);
  // The press was used up by the first lift, so this one has no down to pair with.
  Pointer(PointerPhase::Up, inside);
  EXPECT_EQ(clicks, 1) << "a stray up clicks nothing";
}

TEST_F(UiButtonTest, NoClickWhenReleasedOutsideOrStartedOutside) {
  // Two halves of a click in the wrong places: down inside with a lift outside, then down outside
  // with a lift inside. A click needs both ends on the button, and the second gesture must not
  // borrow the down of the first.
  Pointer(PointerPhase::Down, inside);
  Pointer(PointerPhase::Move, outside);
  Pointer(PointerPhase::Up, outside);
  Pointer(PointerPhase::Down, outside);
  Pointer(PointerPhase::Move, inside);
  Pointer(PointerPhase::Up, inside);
  EXPECT_EQ(clicks, 0);
  // Leaving and coming back before the lift still clicks.
  Pointer(PointerPhase::Down, inside);
  Pointer(PointerPhase::Move, outside);
  // The finger returns 5 units off its starting point. What counts is being over the button again,
  // not being at the same spot.
  Pointer(PointerPhase::Move, inside + glm::vec2(5, 0));
  Pointer(PointerPhase::Up, inside + glm::vec2(5, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, PressedTintFollowsTheFingerAndNeverSticks) {
  Pointer(PointerPhase::Down, inside);
  // A frame follows each pointer event before the tint is read, because the frame applies the
  // colour. IsPressed would be of no help in telling whether the image was updated.
  Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(Tint(), button->Colors.Pressed);
  Pointer(PointerPhase::Move, outside);
  Frame();
  EXPECT_FALSE(button->IsPressed()) << "the finger left the button";
  EXPECT_EQ(Tint(), button->Colors.Normal);
  Pointer(PointerPhase::Move, inside);
  Frame();
  EXPECT_EQ(Tint(), button->Colors.Pressed);

  // The cancel comes while the finger is over the button, where a normal lift would have clicked,
  // so the phase alone makes the difference.
  Pointer(PointerPhase::Cancel, inside);
  Frame();
  EXPECT_EQ(clicks, 0) << "a cancelled press never clicks";
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(Tint(), button->Colors.Normal);
  EXPECT_FALSE(ui->IsPointerOverUi(0));
}

TEST_F(UiButtonTest, HiddenWhilePressedComesBackUnpressed) {
  Pointer(PointerPhase::Down, inside);
  Frame();
  // The button goes away between the down and the up, so the lift arrives while it is hidden. It
  // must come back in its normal state, without a press left over and without a late click.
  button->Object().SetActive(false);
  Pointer(PointerPhase::Up, inside);
  button->Object().SetActive(true);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(Tint(), button->Colors.Normal);
}

TEST_F(UiButtonTest, CancelAllLiftsEveryFinger) {
  Pointer(PointerPhase::Down, inside, 0);
  // A second finger, 20 units from the first and still on the button, so two presses are held at
  // once when they are cancelled.
  Pointer(PointerPhase::Down, inside + glm::vec2(20, 0), 3);
  ui->CancelAllPointers();
  Frame();
  EXPECT_FALSE(button->IsPressed());
  // The real lifts may still arrive after the cancel. They must count as stray ones and click
  // nothing.
  Pointer(PointerPhase::Up, inside, 0);
  Pointer(PointerPhase::Up, inside, 3);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, PressedScaleShrinksTheButtonWhileHeld) {
  button->PressedScale = 0.9f;
  Pointer(PointerPhase::Down, inside);
  // Thirty frames of 1/60 s give half a second for the size change to settle. The width then is
  // 400 * 0.9 = 360, with half a unit of tolerance for what remains of the motion.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(button->GetComponent<UiRect>()->CanvasRect().Width(), 360, 0.5f);
  Pointer(PointerPhase::Up, inside);
  // The same time again for the button to grow back to its full 400.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(button->GetComponent<UiRect>()->CanvasRect().Width(), 400, 0.5f);
}

TEST_F(UiButtonTest, NonInteractableButtonNeitherClicksNorPresses) {
  // This is the button's own switch, with no canvas group involved. It leads to the same disabled
  // tint.
  button->Interactable = false;
  Click(inside);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Tint(), button->Colors.Disabled);
}

// --- Presses outside the UI --------------------------------------------------------------------------

TEST_F(UiButtonTest, PressesOutsideTheUiGoToTheGame) {
  std::vector<PointerPhase> unhandled;
  ui->OnUnhandledPointer.Subscribe([&](const PointerEvent& e) { unhandled.push_back(e.Phase); });

  // The result tells whether the UI took the event. False means it went on to OnUnhandledPointer.
  EXPECT_FALSE(Pointer(PointerPhase::Down, outside));
  EXPECT_FALSE(ui->IsPointerOverUi(0));
  // A drag that starts on the game stays the game's when it crosses the button.
  EXPECT_FALSE(Pointer(PointerPhase::Move, inside));
  // The lift is over the button, yet it still belongs to the game, because the owner of a gesture
  // is settled at the down.
  EXPECT_FALSE(Pointer(PointerPhase::Up, inside));
  EXPECT_EQ(unhandled, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}));

  unhandled.clear();
  // The reverse case with finger 2: a press that starts on the button stays with the UI even when
  // it moves and lifts outside, and the game hears nothing of it.
  EXPECT_TRUE(Pointer(PointerPhase::Down, inside, 2));
  EXPECT_TRUE(ui->IsPointerOverUi(2));
  EXPECT_TRUE(Pointer(PointerPhase::Move, outside, 2));
  EXPECT_TRUE(Pointer(PointerPhase::Up, outside, 2));
  EXPECT_TRUE(unhandled.empty());
  EXPECT_FALSE(ui->IsPointerOverUi(7)) << "unknown fingers are not over the UI";
}

TEST_F(UiButtonTest, InputModuleAsksTheUiFirst) {
  InputModule& input = Input(scene);
  std::vector<bool> overUi;
  // The flag tells listeners whether the UI claimed the event. Events that it claimed are still
  // reported, with true.
  input.OnPointer.Subscribe([&](const PointerEvent&, bool over) { overUi.push_back(over); });
  input.Inject({0, inside, PointerPhase::Down});
  input.Inject({0, inside, PointerPhase::Up});
  input.Inject({1, outside, PointerPhase::Down});
  input.Inject({1, outside, PointerPhase::Up});
  // The results are read after a frame, once the injected events have been through the input
  // module.
  Frame();
  EXPECT_EQ(clicks, 1);
  // Finger 0 is on the button for both its down and its up, and finger 1 is outside for both,
  // which gives two true values followed by two false ones.
  EXPECT_EQ(overUi, (std::vector<bool>{true, true, false, false}));
}

}  // namespace
}  // namespace sj
