// The showcase's touch controls on a headless scene: the round button clicks and opens and
// closes the menu with its animation; a drag on the lower part steers the dynamic joystick.
#include "content/scenes/showcase_input.h"

#include <gtest/gtest.h>

#include "platform/devices/audio.h"
#include "platform/input/input.h"
#include "platform/ui/joystick.h"
#include "platform/ui/panels.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

class ShowcaseInputTest : public ::testing::Test {
 protected:
  ShowcaseInputTest() {
    Screen(scene) = ScreenInfo{540, 960, 160.f};
    made = AddShowcaseInput(scene);
    Frame();
  }
  void Frame() { scene.RunFrame(1.f / 60.f); }
  void Send(PointerPhase phase, glm::vec2 at) {
    Input(scene).Inject({0, at, phase});
    Frame();
  }
  void Click(glm::vec2 at) {
    Send(PointerPhase::Down, at);
    Send(PointerPhase::Up, at);
  }
  int Clicks() const {
    auto* device = dynamic_cast<SilentAudioDevice*>(&scene.GetModule<AudioModule>()->Device());
    int count = 0;
    for (const PlayedSound& s : device->Played()) count += s.Clip == "ui_click";
    return count;
  }

  Scene scene;
  ShowcaseInput made;
};

TEST_F(ShowcaseInputTest, TheRoundButtonClicksAndTogglesTheMenuWithItsAnimation) {
  ASSERT_TRUE(made.Menu && made.MenuButton);
  PanelBase& menu = *made.Menu;
  const glm::vec2 button = made.MenuButton->GetComponent<UiRect>()->ScreenRect().Center();
  EXPECT_EQ(menu.State(), PanelState::Closed);

  Click(button);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(menu.State(), PanelState::Opening);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(menu.State(), PanelState::Open);

  Click(button);
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(menu.State(), PanelState::Closing);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(menu.State(), PanelState::Closed);
}

TEST_F(ShowcaseInputTest, ADragOnTheLowerPartSteersTheFollowingJoystick) {
  ASSERT_TRUE(made.Stick);
  Joystick& stick = *made.Stick;
  Send(PointerPhase::Down, {100, 150});
  EXPECT_TRUE(stick.HasInputStarted());
  EXPECT_NEAR(stick.BackgroundScreenCenter().x, 100.f, 0.5f);
  Send(PointerPhase::Move, {500, 150});
  EXPECT_NEAR(stick.Direction().x, 1.f, 1e-4f);
  EXPECT_GT(stick.BackgroundScreenCenter().x, 300.f);  // pulled after the finger
  Send(PointerPhase::Up, {500, 150});
  EXPECT_FALSE(stick.HasInputStarted());
  EXPECT_EQ(stick.Direction(), glm::vec2(0.f));
  EXPECT_EQ(Clicks(), 0);
}

}  // namespace
}  // namespace sj
