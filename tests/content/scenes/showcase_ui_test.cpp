// The showcase's UI panel, headless: the button answers a tap through the input module, the
// power bar charges between punches and the enemy's health bar floats over the enemy.
#include <gtest/gtest.h>

#include "content/scenes/showcase_scene.h"
#include "platform/input/input.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

class UiShowcaseTest : public ::testing::Test {
 protected:
  UiShowcaseTest() {
    scene.GetLog().SetStderr(false);
    Screen(scene) = ScreenInfo{540, 960, 160.f};
    showcase = BuildShowcaseScene(scene);
    scene.RunFrame(1.f / 60);
  }
  template <class T>
  T& Find(const char* name) {
    SceneObject* object = scene.FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    T* component = object ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << name;
    return *component;
  }
  Scene scene;
  ShowcaseScene showcase;
};

TEST_F(UiShowcaseTest, TheButtonCountsTapsAndIgnoresPressesBeside) {
  UiButton& button = Find<UiButton>("Punch Button");
  UiText& taps = Find<UiText>("Taps");
  const glm::vec2 center = button.GetComponent<UiRect>()->ScreenRect().Center();
  InputModule& input = Input(scene);
  for (int i = 0; i < 2; ++i) {
    input.Inject({0, center, PointerPhase::Down});
    scene.RunFrame(1.f / 60);
    input.Inject({0, center, PointerPhase::Up});
    scene.RunFrame(1.f / 60);
  }
  input.Inject({0, {20, 480}, PointerPhase::Down});
  input.Inject({0, {20, 480}, PointerPhase::Up});
  scene.RunFrame(1.f / 60);
  EXPECT_EQ(taps.Text(), "Taps: 2");
}

TEST_F(UiShowcaseTest, BarsFollowThePunchesAndTheEnemy) {
  UiImage& power = Find<UiImage>("Power Fill");
  UiCanvas& healthBar = Find<UiCanvas>("Enemy Health Bar");
  const float early = power.FillAmount();
  for (int i = 0; i < 30; ++i) scene.RunFrame(1.f / 60);
  EXPECT_GT(power.FillAmount(), early) << "the bar charges toward the next hit";
  EXPECT_TRUE(healthBar.IsShown());
  // The bar sits above the enemy on screen, inside the window.
  const UiBounds bar = healthBar.Root().ScreenRect();
  EXPECT_GT(bar.Min.x, 0.f);
  EXPECT_LT(bar.Max.x, 540.f);
  EXPECT_GT(bar.Min.y, 480.f);
}

}  // namespace
}  // namespace sj
