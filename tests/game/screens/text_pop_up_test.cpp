// Text pop-ups: made from a template under the pop-up screen's content, placed over a world
// position, then rising, punching and fading out until they are gone.
#include "game/screens/text_pop_up.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/camera/camera_manager.h"
#include "game/screens/pop_up_manager.h"
#include "game/screens/text_pop_up_controller.h"
#include "platform/render/camera.h"
#include "platform/core/log.h"
#include "platform/animation/tween_runner.h"
#include "platform/ui/ui_test_support.h"

namespace sj {
namespace {

// A portrait overlay whose content fills the screen, a camera ten units behind the origin, and
// a pop-up manager whose controller knows the content and the default template.
class TextPopUpTest : public testing_ui::UiFixture {
 protected:
  TextPopUpTest() {
    canvas = &MakeCanvas(10, "Pop-up Screen");
    content = &MakeRect(*canvas, "Content", {0.5f, 0.5f}, {0, 0});
    content->Stretch();
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    scene.CreateObject("Camera Manager").AddComponent<CameraManager>().ActiveCamera =
        Ref<Camera>(camera);
    manager = &scene.CreateObject("Pop-up Manager").AddComponent<PopUpManager>();
    Controller().SetDefaultTextPopUpTemplate(&damage);
    Controller().SetDefaultContainer(&content->GetTransform());
    Frame();
  }
  TextPopUpController& Controller() { return manager->TextPopUpController(); }
  glm::vec2 ScreenPointOf(const glm::vec3& world) const {
    return glm::vec2(camera->WorldToScreenPoint(world));
  }

  const ObjectTemplate damage = TextPopUpTemplate("Damage Pop-up");
  const ObjectTemplate praise = TextPopUpTemplate("Praise Pop-up", {120.f, 0.2f, 0.5f}, 90.f);
  UiCanvas* canvas = nullptr;
  UiRect* content = nullptr;
  Camera* camera = nullptr;
  PopUpManager* manager = nullptr;
};

TEST_F(TextPopUpTest, RisesGrowsAndFadesWithinItsDurationThenIsGone) {
  TextPopUp* popUp = Controller().PopUp("-25", glm::vec3(0.f));
  ASSERT_NE(popUp, nullptr);
  const Ref<SceneObject> object(&popUp->Object());
  UiText& text = *popUp->TextField();
  EXPECT_EQ(text.Text(), "-25");
  EXPECT_EQ(popUp->GetTransform().Parent(), &content->GetTransform());

  float highest = 0.f, largest = 1.f, lastAlpha = 1.f;
  int frames = 0;
  while (object && frames < 120) {
    Frame();
    ++frames;
    if (!object) break;
    highest = std::max(highest, popUp->GetTransform().LocalPosition().y);
    largest = std::max(largest, popUp->GetTransform().LocalScale().x);
    EXPECT_LE(text.Color.a, lastAlpha);
    lastAlpha = text.Color.a;
  }
  EXPECT_FALSE(object);
  EXPECT_GE(frames, 59);  // one second at 60 frames per second
  EXPECT_LE(frames, 61);
  EXPECT_NEAR(highest, 0.5f, 0.01f);
  EXPECT_GT(largest, 1.2f);
  EXPECT_LT(lastAlpha, 0.05f);
  EXPECT_EQ(TweenRunner::Of(scene).ActiveCount(), 0);
  EXPECT_TRUE(content->GetTransform().Children().empty());
}

TEST_F(TextPopUpTest, SitsOverItsWorldPositionWithTheGivenColourTemplateAndContainer) {
  UiRect& corner = MakeRect(*canvas, "Corner", {0.f, 0.f}, {200, 200});
  const glm::vec3 world(2.f, 1.5f, 4.f);
  TextPopUp* popUp =
      Controller().PopUp("Perfect!", glm::vec4(1, 0, 0, 1), world, &praise, &corner.GetTransform());
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->GetTransform().Parent(), &corner.GetTransform());
  EXPECT_EQ(popUp->Object().SourceTemplate(), &praise);
  EXPECT_EQ(popUp->GetSettings().UpDistance, 120.f);
  EXPECT_EQ(popUp->TextField()->Color, glm::vec4(1, 0, 0, 1));
  Frame();
  const glm::vec2 expected = ScreenPointOf(world);
  const glm::vec2 shown = popUp->GetComponent<UiRect>()->ScreenRect().Center();
  const float risen = popUp->GetTransform().LocalPosition().y;
  EXPECT_GT(risen, 0.f);  // it has begun to rise from there
  EXPECT_NEAR(shown.x, expected.x, 0.5f);
  EXPECT_NEAR(shown.y, expected.y + risen, 0.5f);
}

TEST_F(TextPopUpTest, ABlowBehindTheCameraPopsUpInvisiblyAndIsStillCleanedUp) {
  TextPopUp* popUp = Controller().PopUp("-10", glm::vec3(0, 0, -20));
  ASSERT_NE(popUp, nullptr);
  const Ref<SceneObject> object(&popUp->Object());
  EXPECT_EQ(popUp->TextField()->Color.a, 0.f);
  for (int i = 0; i < 62; ++i) Frame();
  EXPECT_FALSE(object);
}

TEST_F(TextPopUpTest, NothingIsMadeWithoutAContainerOrAPopUpTemplate) {
  LogCapture capture(scene.GetLog());
  const ObjectTemplate plain{"Plain", [](SceneObject& root) { EnsureUiRect(root); }};
  EXPECT_EQ(Controller().PopUp("x", glm::vec3(0.f), &plain), nullptr);
  EXPECT_TRUE(capture.Contains("Pop-up template 'Plain' has no TextPopUp"));
  Frame();
  EXPECT_TRUE(content->GetTransform().Children().empty());

  TextPopUpController detached;
  detached.SetDefaultTextPopUpTemplate(&damage);
  EXPECT_EQ(detached.PopUp("x"), nullptr);
}

TEST_F(TextPopUpTest, ShowingAgainStartsOver) {
  TextPopUp* popUp = Controller().PopUp("1");
  const Ref<SceneObject> object(&popUp->Object());
  for (int i = 0; i < 45; ++i) Frame();
  popUp->Show("2", glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(popUp->TextField()->Text(), "2");
  for (int i = 0; i < 45; ++i) Frame();
  ASSERT_TRUE(object);  // the first fade no longer ends it
  EXPECT_GT(popUp->TextField()->Color.a, 0.f);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace sj
