// Sliders, toggles, drop-downs and input fields driven by pointers and typed text.
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sj {
namespace {

using testing_ui::UiFixture;

// The slider is 400 wide so that values turn into round positions: value v lies at x = 340 + 400 *
// v.
class UiSliderTest : public UiFixture {
 protected:
  UiSliderTest() {
    canvas = &MakeCanvas();
    UiImage& track = MakeImage(*canvas, "Slider", {0.5f, 0.5f}, {400, 40});  // x 340..740
    slider = &track.Object().AddComponent<UiSlider>();
    UiRect& area = MakeRect(track, "Fill Area", {0, 0}, {0, 0});
    // The area covers the whole track, and the fill adds no size of its own. The width of the fill
    // is thus the slider's value times 400.
    area.Stretch();
    fill = &MakeImage(area, "Fill", {0, 0}, {0, 0}).Rect();
    fill->SizeDelta = {0, 0};
    slider->FillRect = fill;
    slider->OnValueChanged.Subscribe([this](float v) { values.push_back(v); });
    // Gives the track its bounds before a test presses it, since a pointer position is turned into
    // a value through them.
    canvas->UpdateLayout();
  }
  UiCanvas* canvas = nullptr;
  UiSlider* slider = nullptr;
  UiRect* fill = nullptr;
  std::vector<float> values;
};

TEST_F(UiSliderTest, PressAndDragSetTheValueFromThePointer) {
  // (640 - 340) / 400 = 0.75. The press alone sets the value, without a drag.
  Pointer(PointerPhase::Down, {640, 960});
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  // (440 - 340) / 400 = 0.25. The small change in y has no effect on a horizontal slider.
  Pointer(PointerPhase::Move, {440, 965});
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  Pointer(PointerPhase::Move, {100, 965});  // past the end clamps
  Pointer(PointerPhase::Up, {100, 965});
  EXPECT_EQ(slider->Value(), 0.f);
  // One event each for 0.75, 0.25 and 0. The lift at the same place changes nothing and so adds
  // none.
  ASSERT_EQ(values.size(), 3u);
  canvas->UpdateLayout();
  EXPECT_NEAR(fill->CanvasRect().Width(), 0.f, 1e-3f);

  slider->SetValue(0.5f);
  canvas->UpdateLayout();
  // Half of the 400 wide track.
  EXPECT_NEAR(fill->CanvasRect().Width(), 200.f, 1e-3f);
  slider->SetValueWithoutNotify(0.9f);
  // SetValue raised the fourth event, and the quiet setter added none.
  EXPECT_EQ(values.size(), 4u);
}

TEST_F(UiSliderTest, RangeAndWholeNumbers) {
  slider->SetRange(0, 10);
  slider->WholeNumbers = true;
  // With whole numbers on, 3.4 rounds to 3. The 42 below is cut to the top of the range, 10, whose
  // normalized value is 10 / 10 = 1.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->Value(), 3.f);
  slider->SetValue(42.f);
  EXPECT_EQ(slider->Value(), 10.f);
  EXPECT_EQ(slider->NormalizedValue(), 1.f);
  slider->SetValue(10.f);
  EXPECT_EQ(values.back(), 10.f);
  EXPECT_EQ(values.size(), 2u) << "setting the same value raises nothing";
}

TEST_F(UiFixture, UiToggleFlipsOnClickAndShowsItsGraphic) {
  UiCanvas& canvas = MakeCanvas();
  UiImage& box = MakeImage(canvas, "Toggle", {0.5f, 0.5f}, {100, 100});
  UiToggle& toggle = box.Object().AddComponent<UiToggle>();
  UiImage& check = MakeImage(box, "Check", {0.5f, 0.5f}, {60, 60});
  // The check mark lies over the middle of the box, right where the test clicks, so it is taken
  // out of hit-testing.
  check.RaycastTarget = false;
  toggle.Graphic = &check;
  // A known starting state, set quietly. The graphic follows it just as it follows a click.
  toggle.SetIsOnWithoutNotify(false);
  std::vector<bool> changes;
  toggle.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });

  Click({540, 960});
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(check.Enabled());
  Click({540, 960});
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.Enabled());
  // The toggle is already off, so this raises no event and the list below keeps its two entries.
  toggle.SetIsOn(false);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(UiFixture, UiDropdownOpensAListAndSelectsAnOption) {
  UiCanvas& canvas = MakeCanvas();
  UiImage& box = MakeImage(canvas, "Dropdown", {0.5f, 0.5f}, {400, 90});  // y 915..1005
  UiDropdown& dropdown = box.Object().AddComponent<UiDropdown>();
  UiText& caption = MakeRect(box, "Label", {0.5f, 0.5f}, {380, 80}).Object().AddComponent<UiText>();
  dropdown.CaptionText = &caption;
  dropdown.AddOptions({"Sunset", "Forest", "Ocean"});
  // Fills the caption from the chosen option without raising a change.
  dropdown.SetValueWithoutNotify(0);
  EXPECT_EQ(caption.Text(), "Sunset");
  std::vector<int> changes;
  dropdown.OnValueChanged.Subscribe([&](int v) { changes.push_back(v); });

  Click({540, 960});
  ASSERT_TRUE(dropdown.IsExpanded());
  const UiBounds second = dropdown.OptionScreenRect(1);
  // The list hangs below the box, with rows as high as the box. Option 0 runs from 915 down to
  // 825, so option 1 has its top edge at 825.
  EXPECT_NEAR(second.Max.y, 915 - 90, 1e-3f);
  Click(second.Center());
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(dropdown.Value(), 1);
  EXPECT_EQ(caption.Text(), "Forest");

  // A press elsewhere closes the list without choosing, and is not the game's.
  Click({540, 960});
  // Nothing is drawn at this point, yet the open list claims the press. Without that, closing the
  // list would also act on the game.
  EXPECT_TRUE(Pointer(PointerPhase::Down, {100, 100}));
  Pointer(PointerPhase::Up, {100, 100});
  EXPECT_FALSE(dropdown.IsExpanded());
  // The one entry comes from picking Forest. Opening the list and closing it without a choice
  // report nothing.
  EXPECT_EQ(changes, (std::vector<int>{1}));

  // There are three options, so 7 is out of range. It becomes -1, no selection, and is not cut to
  // the last option.
  dropdown.SetValue(7);
  EXPECT_EQ(dropdown.Value(), -1);
  EXPECT_EQ(caption.Text(), "");
}

// Records both events of the field: changes gets the text after every edit, and ends gets the
// final text once an edit is over.
class UiInputFieldTest : public UiFixture {
 protected:
  UiInputFieldTest() {
    canvas = &MakeCanvas();
    UiImage& box = MakeImage(*canvas, "Level Field", {0.5f, 0.5f}, {400, 90});
    field = &box.Object().AddComponent<UiInputField>();
    text = &MakeRect(box, "Text", {0.5f, 0.5f}, {380, 80}).Object().AddComponent<UiText>();
    placeholder = &MakeRect(box, "Placeholder", {0.5f, 0.5f}, {380, 80}).Object().AddComponent<UiText>();
    field->TextComponent = text;
    field->Placeholder = placeholder;
    field->OnValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); });
    field->OnEndEdit.Subscribe([this](const std::string& s) { ends.push_back(s); });
  }
  UiCanvas* canvas = nullptr;
  UiInputField* field = nullptr;
  UiText* text = nullptr;
  UiText* placeholder = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

TEST_F(UiInputFieldTest, TypingNeedsFocusAndEndsWithEnter) {
  // No field has the focus yet, so the typed text goes nowhere and raises no change.
  ui->InjectText("ignored");
  EXPECT_EQ(field->Text(), "");
  Click({540, 960});
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(ui->FocusedInputField(), field);
  ui->InjectText("Piñata");
  EXPECT_EQ(text->Text(), "Piñata");
  EXPECT_FALSE(placeholder->Enabled());
  ui->InjectKey(UiKey::Backspace);
  EXPECT_EQ(field->Text(), "Piñat");
  // The caret stands after the t. Two steps left put it between the ñ and the a, so the next
  // Backspace takes the ñ.
  ui->InjectKey(UiKey::Left);
  ui->InjectKey(UiKey::Left);
  ui->InjectKey(UiKey::Backspace);  // removes the two-byte ñ
  EXPECT_EQ(field->Text(), "Piat");
  ui->InjectKey(UiKey::Enter);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Piat"}));
  // The typed text counts as one change and each Backspace as one more. Moving the caret and
  // pressing Enter add none.
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UiInputFieldTest, ContentFilterLimitAndPressElsewhere) {
  field->ContentType = UiInputContent::IntegerNumber;
  field->CharacterLimit = 4;
  Click({540, 960});
  // The letters are dropped first, which leaves -1234. The limit of 4 counts the minus sign, so
  // -123 remains.
  ui->InjectText("-1a2b34");
  EXPECT_EQ(field->Text(), "-123");
  // Text set from code goes through the same filter. No letter passes it, so the field ends up
  // empty and the placeholder shows again.
  field->SetText("abc");
  EXPECT_EQ(field->Text(), "");
  EXPECT_TRUE(placeholder->Enabled());
  // The down is enough to end the edit, with no lift needed. OnEndEdit then reports the text as it
  // stands, which is empty here.
  Pointer(PointerPhase::Down, {100, 100});
  EXPECT_FALSE(field->IsFocused()) << "a press elsewhere ends the edit";
  EXPECT_EQ(ends, (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace sj
