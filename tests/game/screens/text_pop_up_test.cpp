// Text pop-ups: made from a template under the pop-up screen's content, placed over a world
// position, then rising, punching and fading out; shown out, they wait hidden for the next one.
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
  // The container, the active camera and the default template are all in place before the first
  // pop-up is asked for. The closing frame lets the new components start and the canvas lay out
  // its content.
  TextPopUpTest() {
    canvas = &MakeCanvas(10, "Pop-up Screen");
    content = &MakeRect(*canvas, "Content", {0.5f, 0.5f}, {0, 0});
    content->Stretch();
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    scene.CreateObject("Camera Manager").AddComponent<CameraManager>().ActiveCamera =
        Ref<Camera>(camera);
    manager = &scene.CreateObject("Pop-up Manager").AddComponent<PopUpManager>();
    // The template goes in by address, and tests later compare SourceTemplate with that same
    // address. The templates are members so that they live as long as the fixture.
    Controller().SetDefaultTextPopUpTemplate(&damage);
    Controller().SetDefaultContainer(&content->GetTransform());
    Frame();
  }
  TextPopUpController& Controller() { return manager->TextPopUpController(); }
  // Drops the depth that the camera returns as the third component and keeps only the screen
  // position.
  glm::vec2 ScreenPointOf(const glm::vec3& world) const {
    return glm::vec2(camera->WorldToScreenPoint(world));
  }

  const ObjectTemplate damage = TextPopUpTemplate("Damage Pop-up");
  // Differs from the default in its settings, 120 being the UpDistance that a test reads back, so
  // a pop-up made from it can be told apart from a damage one.
  const ObjectTemplate praise = TextPopUpTemplate("Praise Pop-up", {120.f, 0.2f, 0.5f}, 90.f);
  UiCanvas* canvas = nullptr;
  UiRect* content = nullptr;
  Camera* camera = nullptr;
  PopUpManager* manager = nullptr;
};

TEST_F(TextPopUpTest, RisesGrowsAndFadesWithinItsDurationThenHidesForTheNextOne) {
  TextPopUp* popUp = Controller().PopUp("-25", glm::vec3(0.f));
  ASSERT_NE(popUp, nullptr);
  SceneObject& object = popUp->Object();
  UiText& text = *popUp->TextField();
  EXPECT_EQ(text.Text(), "-25");
  EXPECT_EQ(popUp->GetTransform().Parent(), &content->GetTransform());

  // The starting values are the neutral ones: alpha may only fall from 1, and a scale counts as
  // growth only above 1.
  float highest = 0.f, largest = 1.f, lastAlpha = 1.f, halfway = 0.f;
  int frames = 0;
  // The limit of 120 frames, twice the expected life, makes a pop-up that does not hide fail the
  // checks below and not hang the test.
  while (object.ActiveSelf() && frames < 120) {
    Frame();
    ++frames;
    // Leaves before sampling, so the values describe the last frame in which the pop-up was still
    // visible.
    if (!object.ActiveSelf()) break;
    if (frames == 30) halfway = popUp->GetTransform().LocalPosition().y;
    highest = std::max(highest, popUp->GetTransform().LocalPosition().y);
    largest = std::max(largest, popUp->GetTransform().LocalScale().x);
    EXPECT_LE(text.Color.a, lastAlpha);
    lastAlpha = text.Color.a;
  }
  EXPECT_TRUE(popUp->IsShownOut());
  EXPECT_GE(frames, 59);  // one second at 60 frames per second
  EXPECT_LE(frames, 61);
  EXPECT_NEAR(highest, 0.5f, 0.01f);
  EXPECT_GT(largest, 1.2f);
  EXPECT_LT(lastAlpha, 0.05f);
  // Two scales are involved: the one measured above belongs to the pop-up's root, while this one
  // belongs to the text. It has to be back at 1, or the next use would start from a distorted
  // size.
  EXPECT_FLOAT_EQ(text.GetTransform().LocalScale().x, 1.f) << "the punch ends where it began";

  // The next pop-up of the template is the same object, shown again from the start.
  TextPopUp* again = Controller().PopUp("-7", glm::vec3(0.f));
  EXPECT_EQ(again, popUp);
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_EQ(text.Text(), "-7");
  EXPECT_FLOAT_EQ(text.Color.a, 1.f);
  // A single child after two pop-ups confirms that the second was not added beside the first.
  EXPECT_EQ(content->GetTransform().Children().size(), 1u);
  // The same 30 frames after which halfway was recorded, so equal heights mean that the rise
  // restarted from zero and did not continue.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(popUp->GetTransform().LocalPosition().y, halfway) << "the same course again";
}

TEST_F(TextPopUpTest, OverlappingPopUpsAreSeparateAndReusedPopUpsTakeTheirTemplatesColour) {
  TextPopUp* red = Controller().PopUp("-1", std::optional(glm::vec4(1, 0, 0, 1)));
  TextPopUp* second = Controller().PopUp("-2");
  EXPECT_NE(red, second) << "one still showing is never taken";
  TextPopUp* praiseUp = Controller().PopUp("Nice", std::nullopt, glm::vec3(0.f), &praise);
  EXPECT_NE(praiseUp, red);
  EXPECT_NE(praiseUp, second);
  // 62 frames are just over the one second life, so both damage pop-ups are hidden and free to be
  // taken again.
  for (int i = 0; i < 62; ++i) Frame();
  UiRect& corner = MakeRect(*canvas, "Corner", {0.f, 0.f}, {200, 200});
  TextPopUp* plain = Controller().PopUp("-3", glm::vec3(0.f), nullptr, &corner.GetTransform());
  // Both are free, and the test does not depend on which of the two is chosen.
  ASSERT_TRUE(plain == red || plain == second);
  EXPECT_EQ(plain->TextField()->Color, glm::vec4(1.f)) << "not the red of an earlier use";
  EXPECT_EQ(plain->GetTransform().Parent(), &corner.GetTransform());
  EXPECT_EQ(plain->Object().SourceTemplate(), &damage);

  // One made from the template by hand, not by the controller, still goes when shown out.
  SceneObject& loose = scene.Instantiate(damage, &content->GetTransform());
  // The reference turns false once its object is destroyed. That separates this case from the
  // controller's pop-ups, which are only hidden and kept for reuse.
  const Ref<SceneObject> looseRef(&loose);
  loose.GetComponent<TextPopUp>()->Show("-4");
  for (int i = 0; i < 62; ++i) Frame();
  EXPECT_FALSE(looseRef);
}

TEST_F(TextPopUpTest, SitsOverItsWorldPositionWithTheGivenColourTemplateAndContainer) {
  // A small container in the corner, unlike the full-screen content, would expose a position
  // worked out for the wrong parent.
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
  // The pop-up has already risen for one frame, so that distance is added to the projected point
  // before comparing.
  EXPECT_NEAR(shown.y, expected.y + risen, 0.5f);
}

TEST_F(TextPopUpTest, ABlowBehindTheCameraPopsUpInvisiblyAndStillShowsOut) {
  // The camera stands at z = -10 and sees the origin, so z = -20 lies ten units behind it. Alpha 0
  // keeps the text from appearing at a meaningless screen position.
  TextPopUp* popUp = Controller().PopUp("-10", glm::vec3(0, 0, -20));
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->TextField()->Color.a, 0.f);
  for (int i = 0; i < 62; ++i) Frame();
  // Being invisible does not stop the clock: the pop-up still ends and becomes free for reuse.
  EXPECT_TRUE(popUp->IsShownOut());
}

TEST_F(TextPopUpTest, NothingIsMadeWithoutAContainerOrAPopUpTemplate) {
  LogCapture capture(scene.GetLog());
  // Has a rect but no TextPopUp, so the request can fail only after the template is looked into.
  // The frame that follows gives a rejected object time to be removed before the children are
  // counted.
  const ObjectTemplate plain{"Plain", [](SceneObject& root) { EnsureUiRect(root); }};
  EXPECT_EQ(Controller().PopUp("x", glm::vec3(0.f), &plain), nullptr);
  EXPECT_TRUE(capture.Contains("Pop-up template 'Plain' has no TextPopUp"));
  Frame();
  EXPECT_TRUE(content->GetTransform().Children().empty());

  // Has a template but no container, either default or given, so there is nowhere to place the
  // pop-up and the result is null.
  TextPopUpController detached;
  detached.SetDefaultTextPopUpTemplate(&damage);
  EXPECT_EQ(detached.PopUp("x"), nullptr);
}

TEST_F(TextPopUpTest, ShowingAgainStartsOver) {
  TextPopUp* popUp = Controller().PopUp("1");
  // 45 frames are 0.75 s, well into the first fade. After the second Show and 45 more, 1.5 s have
  // passed since the first one, so a surviving first timer would already have hidden the pop-up.
  for (int i = 0; i < 45; ++i) Frame();
  popUp->Show("2", glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(popUp->TextField()->Text(), "2");
  for (int i = 0; i < 45; ++i) Frame();
  ASSERT_FALSE(popUp->IsShownOut());  // the first fade no longer ends it
  EXPECT_GT(popUp->TextField()->Color.a, 0.f);
  // Brings the second showing to 65 frames, past its own full second.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(popUp->IsShownOut());
}

}  // namespace
}  // namespace sj
