// Boxer health: blows through body-part contacts with punch sources, the three readings of death,
// the fall deaths, revival, the hit reaction and the knock-back a blow starts.
#include "game/boxers/boxer_health_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "boxer_test_support.h"
#include "game/core/level_manager.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

using testing_support::BoxerArena;
using testing_support::BoxerOptions;
using testing_support::TestBoxer;
using testing_support::TestPunchSource;

// Drives BoxerHealthBehaviour on a complete boxer and reads the outcome from its health, bar,
// animator, puppet and controller. Most tests make a TestPunchSource with Glove or MakeSource and
// report a contact with it through Touch, giving the impulse by hand; one lets a rigid body fly
// into the chest instead. The effects of a blow are there as soon as Touch returns, while the
// white trail, the hit pose, the knock-back and the revive point need frames to move on. The
// constructor runs one frame, so each test starts with a boxer that has already been through its
// first.
class BoxerHealthTest : public BoxerArena {
 protected:
  BoxerHealthTest() {
    boxer = MakeBoxer();
    Frame();
  }
  // Makes a new source on each call, which matters because a source hands out its damage once: a
  // second blow needs a second glove. It sits on the damage layer, so it hurts even at an impulse
  // of zero.
  TestPunchSource& Glove(float damage = 25.f) {
    TestPunchSource& source = MakeSource("Gloves", {0.f, kChestHeight, -1.f});
    source.Damage = damage;
    return source;
  }

  TestBoxer boxer;
};

TEST_F(BoxerHealthTest, AGloveBlowLeavesTheRestOnTheBarWithAWhiteTrailAndADamageNumber) {
  EXPECT_EQ(boxer.Health->MaxHealth(), BoxerHealthBehaviour::DEFAULT_MAX_HEALTH);
  EXPECT_EQ(boxer.Text->Text(), "500");
  // Setting the maximum also fills the current health, which the tests use to start from a round
  // number.
  boxer.Health->SetMaxHealth(30.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 30.f);

  TestPunchSource& glove = Glove(25.f);
  Touch(boxer, glove, 0.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 5.f);
  EXPECT_EQ(glove.LastMaxHealth, 30.f);
  EXPECT_EQ(boxer.Text->Text(), "5");
  // 30 - 25 leaves 5, and 5 / 30 is a sixth of the bar, low enough for the low-health colour.
  EXPECT_FLOAT_EQ(boxer.Fill->FillAmount(), 1.f / 6.f);
  EXPECT_EQ(boxer.Fill->Color, boxer.Bar->LowHealthColor);
  EXPECT_EQ(DamageTexts(), std::vector<std::string>{"-25"});

  // The white fill starts full and closes 5 % of the gap every frame.
  float expected = 1.f;
  for (int i = 0; i < 3; ++i) {
    Frame();
    // From 1 the fill goes to about 0.9583 and then 0.9188: the step shrinks with the gap, so it
    // nears the sixth without overshooting.
    expected += (1.f / 6.f - expected) * 0.05f;
    EXPECT_NEAR(boxer.White->FillAmount(), expected, 1e-5f) << "frame " << i;
  }
  // After this many frames the gap has shrunk by 0.95 to the power of 200, to far below the
  // tolerance.
  Frames(200);
  EXPECT_NEAR(boxer.White->FillAmount(), 1.f / 6.f, 1e-3f);

  // The same glove does not hand its damage out twice.
  Touch(boxer, glove, 0.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 5.f);
  // The source was asked both times; it is the source, not the boxer, that holds back the second
  // damage.
  EXPECT_EQ(glove.TimesAsked, 2);
}

TEST_F(BoxerHealthTest, DamageNumberFloatsOverTheBarAsTheShortestDecimal) {
  boxer.Health->SetMaxHealth(100.f);
  Touch(boxer, Glove(12.5f), 0.f);
  ASSERT_EQ(DamageTexts(), std::vector<std::string>{"-12.5"});
  Frame();
  Transform& popUp = *popUpContent->GetTransform().Children().at(0);
  const glm::vec2 shown = popUp.Object().GetComponent<UiRect>()->ScreenRect().Center();
  const glm::vec3 bar = boxer.Bar->GetTransform().Position();
  // The number is drawn on the screen and the bar stands in the world, so the corners of a small
  // region above the bar are projected to compare them.
  const glm::vec2 low = glm::vec2(camera->WorldToScreenPoint(bar + glm::vec3(-0.1f, 0.1f, 0.f)));
  const glm::vec2 high = glm::vec2(camera->WorldToScreenPoint(bar + glm::vec3(0.1f, 0.3f, 0.f)));
  EXPECT_GT(shown.x, low.x);
  EXPECT_LT(shown.x, high.x);
  EXPECT_GT(shown.y, low.y) << "above the bar";
}

TEST_F(BoxerHealthTest, HealthBelowOneKillsOnceWhileStillAlive) {
  boxer.Health->SetMaxHealth(30.f);
  // The handler stays with the boxer after this test body has ended, so it shares ownership of the
  // counter instead of referring to a local.
  auto heard = std::make_shared<int>(0);
  boxer.Health->OnDied.Subscribe([this, heard] {
    EXPECT_FALSE(boxer.Health->HasDied()) << "handlers run before the death is recorded";
    ++*heard;
  });
  // 30 - 29.1 leaves 0.9. Below 1 the death is recorded, which HasDied reports, while IsAlive and
  // IsDead go by the number alone and change only when it reaches zero.
  Touch(boxer, Glove(29.1f), 0.f);
  EXPECT_NEAR(boxer.Health->CurrentHealth(), 0.9f, 1e-4f);
  EXPECT_TRUE(boxer.Health->HasDied());
  EXPECT_TRUE(boxer.Health->IsAlive());
  EXPECT_FALSE(boxer.Health->IsDead());
  EXPECT_EQ(*heard, 1);
  // 0.9 is shown as 0, so the bar does not claim a point for a boxer that has died.
  EXPECT_EQ(boxer.Text->Text(), "0");
  EXPECT_EQ(boxer.Puppet->State(), PuppetState::Frozen);
  // A dead boxer's balance reacts to gloves alone; Revive puts the wider mask back.
  EXPECT_EQ(boxer.Balance->CollisionLayers, Mask({"Gloves"}));
  EXPECT_FALSE(boxer.Bar->Object().ActiveSelf());
  EXPECT_TRUE(boxer.DeathCamera->HasHeardDeath());

  // Later blows still land, never below zero, and never kill again.
  Touch(boxer, Glove(5.f), 0.f);
  // 0.9 - 5 is held at zero.
  EXPECT_EQ(boxer.Health->CurrentHealth(), 0.f);
  EXPECT_TRUE(boxer.Health->IsDead());
  EXPECT_FALSE(boxer.Health->IsAlive());
  EXPECT_EQ(*heard, 1);

  // Healing does not revive.
  boxer.Health->UpdateHealth(20.f);
  // The change is added to the zero above, but the recorded death stays until Revive clears it.
  EXPECT_EQ(boxer.Health->CurrentHealth(), 20.f);
  EXPECT_TRUE(boxer.Health->HasDied());
}

struct ContactCase {
  // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, so it must have no spaces and be unique.
  const char* Name;
  const char* Layer;
  float Impulse;
  LayerMask Ignore;  // as layer names are looked up per scene, 1 = the source's own layer
  bool Hurts;
};

// GoogleTest finds this by its name and prints the case with it; without it a failure would show
// the struct as raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.Name; }

class BoxerContactTest : public BoxerHealthTest,
                         public ::testing::WithParamInterface<ContactCase> {};

// One contact for each row, with the health, the damage number and the knock-back checked
// together: a contact that does not count must leave no trace in any of them.
TEST_P(BoxerContactTest, CountsAsTheMasksAndTheImpulseSay) {
  const ContactCase& c = GetParam();
  boxer.Health->SetMaxHealth(100.f);
  // The row's value serves only as a switch; the real mask is built here, as layer names can be
  // looked up only once the scene exists.
  if (c.Ignore) boxer.Health->IgnoreLayerMask = Mask({c.Layer});
  TestPunchSource& source = MakeSource(c.Layer, {0.f, kChestHeight, -1.f});
  source.Damage = 10.f;
  Touch(boxer, source, c.Impulse);
  EXPECT_EQ(boxer.Health->CurrentHealth(), c.Hurts ? 90.f : 100.f);
  EXPECT_EQ(DamageTexts().size(), c.Hurts ? 1u : 0u);
  EXPECT_EQ(boxer.Controller->IsBeingKnockedBack(), c.Hurts);
}

// The rows fix the order of the checks: the ignore mask comes first, then the damage layer at
// whatever impulse, and for other layers the impulse, where 4.8 is still too soft and 4.9 counts.
INSTANTIATE_TEST_SUITE_P(
    BoxerContacts, BoxerContactTest,
    ::testing::Values(ContactCase{"DamageLayerHoweverSoft", "Gloves", 0.f, 0, true},
                      ContactCase{"OtherLayerAtTheThreshold", "Environment", 4.8f, 0, false},
                      ContactCase{"OtherLayerAboveTheThreshold", "Environment", 4.9f, 0, true},
                      ContactCase{"IgnoreMaskWinsOverTheDamageMask", "Gloves", 50.f, 1, false},
                      ContactCase{"IgnoreMaskWinsOverAHardBlow", "Environment", 50.f, 1, false}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return info.param.Name; });

TEST_F(BoxerHealthTest, OnlyAPunchSourceInTheTouchedAncestryHurts) {
  boxer.Health->SetMaxHealth(100.f);
  // A collider without a source anywhere above it.
  SceneObject& wall = scene.CreateObject("Wall");
  wall.SetLayer(Layer("Gloves"));
  wall.GetTransform().SetPosition({3.f, 0.f, 3.f});
  // The layer and the impulse would both let this through, so the missing source is what stops it.
  Touch(boxer, wall.AddComponent<BoxCollider>(), 100.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 100.f);

  // A glove whose collider sits on a child of the object that carries the source.
  TestPunchSource& glove = Glove(10.f);
  // The source is looked for from the touched collider upwards, so a hit on the knuckle finds the
  // one on its parent.
  SceneObject& knuckle = scene.CreateObject("Knuckle", &glove.GetTransform());
  knuckle.SetLayer(Layer("Gloves"));
  Touch(boxer, knuckle.AddComponent<SphereCollider>(), 0.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 90.f);

  // A source that has nothing left to give: no knock-back, no number.
  Frames(90);
  Touch(boxer, knuckle.AddComponent<SphereCollider>(), 0.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 90.f);
  EXPECT_FALSE(boxer.Controller->IsBeingKnockedBack());
  EXPECT_EQ(glove.TimesAsked, 2);
}

TEST_F(BoxerHealthTest, AFlyingGloveStrikesTheChestThroughThePhysics) {
  boxer.Health->SetMaxHealth(100.f);
  SceneObject& glove = scene.CreateObject("Flying Glove");
  glove.SetLayer(Layer("Gloves"));
  glove.GetTransform().SetPosition({0.f, kChestHeight, -1.2f});
  auto& body = glove.AddComponent<RigidBody>();
  body.SetMass(0.5f);
  // Without gravity the glove stays at chest height on its way.
  body.SetUseGravity(false);
  // The glove is small and fast; continuous collision keeps it from passing through the chest
  // between two physics steps.
  body.SetContinuousCollision(true);
  glove.AddComponent<SphereCollider>().SetRadius(0.12f);
  auto& source = glove.AddComponent<TestPunchSource>();
  source.Damage = 30.f;
  Frame();
  body.SetVelocity({0.f, 0.f, 10.f});
  // Stops at the first contact that asks for damage, and gives up after 30 frames if the glove
  // misses.
  for (int i = 0; i < 30 && source.TimesAsked == 0; ++i) Frame();
  // The physics may report more than one contact, so the count is a lower bound; the health still
  // drops by 30 just once.
  EXPECT_GE(source.TimesAsked, 1);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 70.f);
  EXPECT_TRUE(boxer.Controller->IsBeingKnockedBack());
}

TEST_F(BoxerHealthTest, HitReactionReadsTheSideAndHoldsForAMoment) {
  // 0.2 to the boxer's right: (0.2 / 0.1 + 1) / 2, not clamped.
  TestPunchSource& source = MakeSource("Gloves", {0.2f, kChestHeight, 0.f});
  Touch(boxer, source, 0.f);
  EXPECT_FLOAT_EQ(boxer.BodyAnimator->GetFloat("HitDirection"), 1.5f);
  EXPECT_EQ(boxer.BodyAnimator->GetFloat("ReceiveHit"), 1.f);
  Frames(2);
  EXPECT_EQ(boxer.BodyAnimator->GetFloat("ReceiveHit"), 1.f);
  Frames(2);  // past 0.05 s
  EXPECT_EQ(boxer.BodyAnimator->GetFloat("ReceiveHit"), 0.f);

  // The side is read in the boxer's own frame: turned half round, the right is the left.
  boxer.Controller->GetTransform().SetRotation(EulerDegrees({0.f, 180.f, 0.f}));
  TestPunchSource& left = MakeSource("Gloves", {0.1f, kChestHeight, 0.f});
  Touch(boxer, left, 0.f);
  // At 0.1 along x the source is now 0.1 to the boxer's left: (-0.1 / 0.1 + 1) / 2 = 0.
  EXPECT_NEAR(boxer.BodyAnimator->GetFloat("HitDirection"), 0.f, 1e-5f);
}

TEST_F(BoxerHealthTest, KnockBackFollowsTheSourceAndLastsLongerForFreshBlows) {
  const glm::vec3 start = boxer.Controller->GetTransform().Position();
  TestPunchSource& source = Glove();
  // The glove stands off along z but is said to travel along x, so the checks at the end tell
  // whether the push follows the travel or the position.
  source.TravelDirection = {1.f, 0.f, 0.f};
  source.TravelTime = 0.2f;
  Touch(boxer, source, 0.f);
  const double hitAt = scene.GetTime().Now();
  ASSERT_TRUE(boxer.Controller->IsBeingKnockedBack());
  int frames = 0;
  // The limit keeps a knock-back that does not end from hanging the test.
  while (boxer.Controller->IsBeingKnockedBack() && frames < 200) {
    Frame();
    ++frames;
  }
  const double lasted = scene.GetTime().Now() - hitAt;
  // A blow that has travelled for no time would give 0.5 + 0.5 = 1 s, and one that has travelled
  // for 0.5 s or more gives 0.5 s. The tolerance is for time moving in whole frames.
  EXPECT_NEAR(lasted, 0.8, 0.03) << "clamp01(0.5 - 0.2) + 0.5";
  const glm::vec3 moved = boxer.Controller->GetTransform().Position() - start;
  EXPECT_GT(moved.x, 0.5f);
  EXPECT_NEAR(moved.z, 0.f, 0.05f);
}

TEST_F(BoxerHealthTest, FallingOutOfTheWorldOrOffTheGroundKills) {
  boxer.Health->SetMaxHealth(100.f);
  // Raised by hand: a fall takes all the health at once, with no punch source involved.
  boxer.Controller->OnFall.Raise();
  EXPECT_EQ(boxer.Health->CurrentHealth(), 0.f);
  EXPECT_TRUE(boxer.Health->HasDied());

  TestBoxer faller = MakeBoxer({.Feet = {20.f, 0.f, 0.f}});  // beyond the floor: it drops
  int frames = 0;
  while (!faller.Health->HasDied() && frames < 300) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(faller.Health->HasDied());
  EXPECT_EQ(faller.Health->CurrentHealth(), 0.f);
}

TEST_F(BoxerHealthTest, ReviveStandsTheBoxerAtItsLastStartingPointAtFullHealth) {
  boxer.Health->SetMaxHealth(40.f);
  Transform& body = boxer.Controller->GetTransform();
  body.SetPosition({1.f, 0.f, 2.f});
  Frames(40);  // past 0.5 s: the revive point has caught up
  EXPECT_NEAR(glm::distance(boxer.Health->StartingPosition(), glm::vec3(1.f, 0.f, 2.f)), 0.f,
              0.05f);
  const glm::vec3 recorded = boxer.Health->StartingPosition();
  int revived = 0;
  boxer.Health->OnRevived.Subscribe([&] { ++revived; });
  int died = 0;
  boxer.Health->OnDied.Subscribe([&] { ++died; });

  // 40 - 40 is exactly zero, so this boxer is dead by both readings and not just recorded as
  // having died.
  Touch(boxer, Glove(40.f), 0.f);
  ASSERT_TRUE(boxer.Health->IsDead());
  body.SetPosition({3.f, 0.f, -2.f});  // the corpse slid away; the revive point stays put
  Frames(40);
  // The 40 frames that were enough to move the point above do not move it now: it is not updated
  // while the boxer is dead.
  EXPECT_EQ(boxer.Health->StartingPosition(), recorded);

  boxer.Health->Revive();
  EXPECT_EQ(revived, 1);
  EXPECT_FALSE(boxer.Health->HasDied());
  EXPECT_EQ(boxer.Health->CurrentHealth(), 40.f);
  EXPECT_EQ(boxer.Text->Text(), "40");
  EXPECT_EQ(body.Position(), recorded);
  EXPECT_EQ(boxer.Puppet->State(), PuppetState::Alive);
  // The reverse of what death did: the balance reacts to all layers but the floor again.
  EXPECT_EQ(boxer.Balance->CollisionLayers, kAllLayers & ~Mask({"Floor"}));
  EXPECT_TRUE(boxer.Bar->Object().ActiveSelf());
  Frame();

  Touch(boxer, Glove(45.f), 0.f);
  // The second death is announced too, because Revive cleared the record that keeps a dead boxer
  // from dying again.
  EXPECT_EQ(died, 2);
  EXPECT_TRUE(boxer.Health->IsDead());
}

TEST_F(BoxerHealthTest, TheRevivePointIsNeverTakenAtTheEdge) {
  // Standing well inside, the point follows the boxer; parked at the floor's very edge (where a
  // knock-back left it), the point stays where it last stood safely, so a revival does not put
  // it back where it falls again.
  Transform& body = boxer.Controller->GetTransform();
  body.SetPosition({2.f, 0.f, 1.f});
  Frames(40);
  const glm::vec3 safe = boxer.Health->StartingPosition();
  EXPECT_NEAR(glm::distance(safe, glm::vec3(2.f, 0.f, 1.f)), 0.f, 0.05f);
  // Still 0.2 inside the floor, so the boxer is standing here and not falling; it is the nearness
  // of the edge that counts.
  const float edge = kFloorHalfSize - 0.2f;
  for (int i = 0; i < 60; ++i) {
    // Set again on each frame to hold the boxer there for longer than the half second in which the
    // point would otherwise catch up.
    body.SetPosition({edge, 0.f, 1.f});
    Frame();
  }
  // Compared exactly, as the point must not have moved at all.
  EXPECT_EQ(boxer.Health->StartingPosition(), safe);

  boxer.Health->SetMaxHealth(10.f);
  Touch(boxer, Glove(10.f), 0.f);
  ASSERT_TRUE(boxer.Health->IsDead());
  boxer.Health->Revive();
  // Time enough for a boxer revived too near the edge to slip off and die again.
  Frames(120);
  EXPECT_FALSE(boxer.Health->HasDied()) << "the revived boxer stands on solid ground";
  EXPECT_TRUE(boxer.Controller->IsGrounded());
}

TEST_F(BoxerHealthTest, TheLevelStartRecordsTheRevivePointAtOnce) {
  // The lambda puts the level manager into the scene before the boxer is made, so that the boxer
  // finds it while being set up.
  TestBoxer late = [&] {
    scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    return MakeBoxer({.Feet = {-2.f, 0.f, 0.f}});
  }();
  Frame();
  late.Controller->GetTransform().SetPosition({-2.f, 0.f, 3.f});
  // No frame runs between the move and the check, so the new point can come only from the level
  // start and not from the regular update.
  LevelManager::Instance(scene)->StartLevel();
  EXPECT_EQ(late.Health->StartingPosition(), glm::vec3(-2.f, 0.f, 3.f));
}

TEST_F(BoxerHealthTest, MaximumsHealAndAModifierScalesTheUnmodifiedMaximum) {
  Touch(boxer, Glove(100.f), 0.f);
  boxer.Health->SetMaxHealthModifier(1.5f);
  // The current health was 400 after the blow; the new maximum of 500 * 1.5 also heals it in full.
  EXPECT_EQ(boxer.Health->MaxHealth(), 750.f) << "the template's 500 is the unmodified maximum";
  EXPECT_EQ(boxer.Health->CurrentHealth(), 750.f);
  boxer.Health->SetMaxHealth(100.f);
  // SetMaxHealth sets the unmodified maximum and the modifier stays in force: 100 * 1.5 = 150.
  EXPECT_EQ(boxer.Health->MaxHealth(), 150.f);
  EXPECT_EQ(boxer.Health->MaxHealthWithoutModifier(), 100.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 150.f);

  // The enemy brain writes both maxima and initialises itself.
  boxer.Health->OverrideMaxHealth(80.f, 64.f);
  // The override leaves the current health alone, here above the new maximum of 80, until
  // Initialize brings it and the text into line.
  EXPECT_EQ(boxer.Health->CurrentHealth(), 150.f);
  boxer.Health->Initialize();
  EXPECT_EQ(boxer.Health->CurrentHealth(), 80.f);
  EXPECT_EQ(boxer.Text->Text(), "80");
}

TEST_F(BoxerHealthTest, MakeVisibleShowsAndHidesTheBar) {
  boxer.Health->MakeVisible(false);
  EXPECT_FALSE(boxer.Bar->Object().ActiveSelf());
  boxer.Health->MakeVisible(true);
  EXPECT_TRUE(boxer.Bar->Object().ActiveSelf());
}

TEST_F(BoxerHealthTest, ADisabledHealthHearsNoContacts) {
  boxer.Health->SetMaxHealth(100.f);
  boxer.Health->SetEnabled(false);
  Touch(boxer, Glove(), 0.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 100.f);
  boxer.Health->SetEnabled(true);
  // A new glove with its damage still to give, so 100 - 25 = 75 shows that contacts are heard
  // again.
  Touch(boxer, Glove(), 0.f);
  EXPECT_EQ(boxer.Health->CurrentHealth(), 75.f);
}

}  // namespace
}  // namespace sj
