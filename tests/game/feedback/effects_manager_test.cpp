// The effects manager: damage texts through the pop-up screen, camera shakes through the impulse
// controller, and confetti effects that clean up after themselves.
#include "game/feedback/effects_manager.h"

#include <gtest/gtest.h>

#include "game/camera/camera_manager.h"
#include "game/screens/pop_up_manager.h"
#include "game/screens/text_pop_up.h"
#include "platform/render/camera.h"
#include "platform/render/camera_impulse_source.h"
#include "platform/render/camera_rig.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_test_support.h"

namespace sj {
namespace {

class EffectsManagerTest : public testing_ui::UiFixture {
 protected:
  // The templates are members with initialisers, so they exist before this body runs and their
  // addresses can be handed to the effects manager. The text container is set on the pop-up
  // manager before a test asks for text. One frame then runs, so test bodies start from a scene
  // that has already updated once.
  EffectsManagerTest() {
    UiCanvas& canvas = MakeCanvas(10, "Pop-up Screen");
    content = &MakeRect(canvas, "Content", {0.5f, 0.5f}, {0, 0});
    content->Stretch();
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 1, -6});
    scene.CreateObject("Camera Manager").AddComponent<CameraManager>();
    auto& popUps = scene.CreateObject("Pop-up Manager").AddComponent<PopUpManager>();
    popUps.TextPopUpController().SetDefaultContainer(&content->GetTransform());
    effects = &scene.CreateObject("Effects Manager").AddComponent<EffectsManager>();
    effects->SetTextPopUpTemplates(&standard, &big);
    Frame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  const ObjectTemplate standard = TextPopUpTemplate("Standard Pop-up");
  const ObjectTemplate big = TextPopUpTemplate("Big Pop-up", {}, 140.f);
  UiRect* content = nullptr;
  Camera* camera = nullptr;
  EffectsManager* effects = nullptr;
};

TEST_F(EffectsManagerTest, ShowTextPopsADamageNumberThatRisesFadesAndShowsOut) {
  ASSERT_EQ(EffectsManager::Instance(scene), effects);
  const glm::vec3 healthBar(0.5f, 2.2f, 1.f);
  TextPopUp* popUp = effects->ShowText("-25", healthBar);
  ASSERT_NE(popUp, nullptr);
  // The reference outlives the pop-up if its object is destroyed, so the check after the last
  // frames can tell a hidden pop-up from a deleted one before popUp is used again.
  const Ref<SceneObject> object(&popUp->Object());
  EXPECT_EQ(popUp->Object().SourceTemplate(), &standard);
  EXPECT_EQ(popUp->GetTransform().Parent(), &content->GetTransform());
  EXPECT_EQ(popUp->TextField()->Text(), "-25");

  // Thirty frames are half a second at 60 a second. The text is then partway through its fade,
  // which is why alpha must lie strictly between 0 and 1.
  Frames(30);
  const glm::vec2 seen = glm::vec2(camera->WorldToScreenPoint(healthBar));
  const glm::vec2 shown = popUp->GetComponent<UiRect>()->ScreenRect().Center();
  EXPECT_NEAR(shown.x, seen.x, 0.5f);
  EXPECT_GT(shown.y, seen.y);  // risen, but not by more than its distance
  EXPECT_LT(shown.y, seen.y + 0.5f);
  EXPECT_GT(popUp->TextField()->Color.a, 0.f);
  EXPECT_LT(popUp->TextField()->Color.a, 1.f);

  // With the 30 frames above this makes 62, or about 1.03 s, so the whole show has to end within
  // roughly one second.
  Frames(32);
  ASSERT_TRUE(object);
  EXPECT_TRUE(popUp->IsShownOut()) << "hidden, kept for the next damage number";
}

TEST_F(EffectsManagerTest, ShowBigTextPopsTheBigTemplateOverTheWorldOrigin) {
  TextPopUp* popUp = effects->ShowBigText("Boss!");
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->Object().SourceTemplate(), &big);
  Frame();
  // ShowBigText takes no position, so the projected world origin is the reference. Only x is
  // compared, because a pop-up's height moves away from its point as it rises.
  const glm::vec2 origin = glm::vec2(camera->WorldToScreenPoint(glm::vec3(0.f)));
  EXPECT_NEAR(popUp->GetComponent<UiRect>()->ScreenRect().Center().x, origin.x, 0.5f);
}

TEST_F(EffectsManagerTest, NoTextWithoutAPopUpScreen) {
  Scene bare;
  auto& lonely = bare.CreateObject("Effects Manager").AddComponent<EffectsManager>();
  // Both templates are set here, so the null result below can't be blamed on a missing template.
  lonely.SetTextPopUpTemplates(&standard, &big);
  EXPECT_EQ(lonely.ShowText("-5", glm::vec3(0.f)), nullptr);
}

TEST_F(EffectsManagerTest, CameraShakeGoesThroughTheImpulseController) {
  auto& source = scene.CreateObject("Impulse Source").AddComponent<CameraImpulseSource>();
  effects->ImpulseController().SetImpulseSource(&source);
  // The source and the signals are both in place before the shake is asked for. The later pointer
  // comparison needs MediumSignal to be loaded by then.
  effects->ImpulseController().LoadStandardSignals(scene.GetLog());
  effects->CameraShake(ImpulseType::Medium);
  const auto& impulses = CameraRig::Of(scene).Impulses();
  ASSERT_EQ(impulses.size(), 1u);
  // This compares addresses: the impulse has to carry the controller's own medium signal, not an
  // equal copy.
  EXPECT_EQ(impulses[0].Signal.get(), effects->ImpulseController().MediumSignal());
}

// A confetti effect: one burst of particles that is over after its duration and lifetime.
ObjectTemplate ConfettiBurst(const char* name, float height) {
  // The height is captured by value because the builder runs later, when the effect is played and
  // ConfettiBurst has long returned.
  return {name, [height](SceneObject& root) {
            root.GetTransform().SetPosition({0, height, 0});
            auto& particles = root.AddComponent<ParticleSystem>();
            particles.Looping = false;
            particles.Duration = 0.5f;
            particles.StartLifetime = FloatRange(0.5f, 1.f);
            // With no steady emission and no looping, the burst is the sole source of particles.
            // The effect therefore ends at the latest after 0.5 s of duration plus 1 s of
            // lifetime, 1.5 s in all.
            particles.RateOverTime = 0.f;
            particles.Bursts = {ParticleBurst{0.f, 40}};
          }};
}

TEST_F(EffectsManagerTest, ConfettiPlaysAtItsTemplatesPlaceAndGoesWhenOver) {
  const ObjectTemplate low = ConfettiBurst("Confetti Low", 1.f);
  const ObjectTemplate high = ConfettiBurst("Confetti High", 4.f);
  const ObjectTemplate again = ConfettiBurst("Confetti Again", 9.f);
  LogCapture capture(scene.GetLog());
  // Confetti_3 is listed twice on purpose. The first entry wins, so the effect must later appear
  // at height 4 and not at 9. The log counts kinds from zero, which makes Confetti_3 kind 2.
  effects->SetConfettis({{ConfettiType::Confetti_1, &low},
                         {ConfettiType::Confetti_3, &high},
                         {ConfettiType::Confetti_3, &again}});
  EXPECT_TRUE(capture.Contains("confetti kind 2 is given twice"));
  EXPECT_EQ(effects->ConfettiTemplate(ConfettiType::Confetti_3), &high);

  SceneObject* effect = effects->PlayConfetti(ConfettiType::Confetti_3);
  ASSERT_NE(effect, nullptr);
  const Ref<SceneObject> played(effect);
  EXPECT_EQ(effect->SourceTemplate(), &high);
  EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(0, 4, 0));
  EXPECT_NE(effect->GetComponent<ParticleSystem>(), nullptr);

  Frames(80);  // 1.33 s: still within duration plus the longest lifetime
  EXPECT_TRUE(played);
  // The total is now 92 frames, about 1.53 s, just past the 1.5 s limit, so the object must have
  // removed itself.
  Frames(12);
  EXPECT_FALSE(played);

  EXPECT_EQ(effects->PlayConfetti(ConfettiType::Confetti_4), nullptr);
  EXPECT_TRUE(capture.Contains("no confetti template for kind 3"));
}

}  // namespace
}  // namespace sj
