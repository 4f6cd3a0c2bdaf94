// The shared random generator and the clocks.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sj {
namespace {

// Checks that seeding and saved state make random draws repeat, that draws stay within their
// bounds, and that scaled and real time advance separately.
TEST(RandomTest, SeedAndSavedStateRepeatTheSequence) {
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
  Random::State saved = a.GetState();
  int first = a.Range(0, 1000);
  // This extra draw moves the state further on, so the restore has more than one step to undo.
  a.Range(0.f, 1.f);
  a.SetState(saved);
  EXPECT_EQ(a.Range(0, 1000), first);
  EXPECT_NE(Random(1).NextUInt(), Random(2).NextUInt());
}

TEST(RandomTest, RangesRespectTheirBounds) {
  Random r(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    float f = r.Range(-2.f, 2.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 2.f);
    ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.f + 1e-5f);
    ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.f, 1e-4f);
  }
  // The lower bound is inclusive and the upper one exclusive: 3 must turn up within 2000 draws, 6
  // must not.
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(9, 2), 9);
}

TEST(TimeTest, ScaleAffectsScaledClockOnly) {
  Time t;
  t.SetTimeScale(0.2f);
  t.BeginFrame(0.25f);
  EXPECT_FLOAT_EQ(t.DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(t.RealNow(), 0.25);
  t.BeginFrame(2.f);  // a stall is clamped so physics never spirals
  EXPECT_FLOAT_EQ(t.DeltaTime(), t.MaximumDeltaTime() * 0.2f);
  t.SetTimeScale(-1.f);
  t.SetFixedDeltaTime(0.f);
  // A negative scale and a zero step are both ignored, leaving 0.2 and 0.02.
  EXPECT_FLOAT_EQ(t.TimeScale(), 0.2f);
  EXPECT_FLOAT_EQ(t.FixedDeltaTime(), 0.02f);
  t.BeginPhysicsStep();
  // Inside a physics step the delta is the whole fixed step, not 0.02 * 0.2.
  EXPECT_FLOAT_EQ(t.DeltaTime(), 0.02f);
}

}  // namespace
}  // namespace sj
