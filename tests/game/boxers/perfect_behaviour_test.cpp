// The perfect meter: clamped fill, full announced once, drain only while not full, spending.
#include "game/boxers/perfect_behaviour.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/scene.h"

namespace sj {
namespace {

// Plays a fill meter through real scene frames and checks both its value and how often it raised
// its two events. The fixture subscribes its counters before a test body first adds to the meter,
// so no event goes uncounted. Time passes only through the frame helper.
class PerfectMeterTest : public testing::Test {
 protected:
  PerfectMeterTest() : meter(scene.CreateObject("Boxer").AddComponent<PerfectBehaviour>()) {
    meter.OnPerfectAvailable.Subscribe([this] { ++available; });
    meter.OnPerfectUsed.Subscribe([this] { ++used; });
  }
  void Seconds(float seconds) {
    // Rounded to whole frames: 2 seconds run 120 frames.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) scene.RunFrame(1.f / 60);
  }

  Scene scene;
  PerfectBehaviour& meter;
  int available = 0;
  int used = 0;
};

TEST_F(PerfectMeterTest, FillsClampedAndAnnouncesFullOnce) {
  meter.AddPerfect(0.95f);
  EXPECT_EQ(available, 0);
  meter.AddPerfect(0.3f);  // 1.25 clamped to 1
  EXPECT_FLOAT_EQ(meter.GetCurrentPerfectValue(), 1.f);
  EXPECT_EQ(available, 1);
  meter.AddPerfect(0.3f);
  EXPECT_EQ(available, 1);
  Seconds(30.f);  // a full meter waits for ever
  EXPECT_FLOAT_EQ(meter.GetCurrentPerfectValue(), 1.f);
  EXPECT_TRUE(meter.UsePerfect());
  EXPECT_EQ(used, 1);
  EXPECT_FLOAT_EQ(meter.GetCurrentPerfectValue(), 0.f);
  EXPECT_FALSE(meter.IsPerfectAvailable());
}

TEST_F(PerfectMeterTest, DrainsWhileNotFullAndSpendingNothingDoesNothing) {
  meter.AddPerfect(0.5f);
  Seconds(2.f);  // 0.1 per second
  EXPECT_NEAR(meter.GetCurrentPerfectValue(), 0.3f, 0.01f);
  Seconds(10.f);
  EXPECT_FLOAT_EQ(meter.GetCurrentPerfectValue(), 0.f);
  // True means the meter is not full afterwards, so an empty one also answers true, with no event.
  EXPECT_TRUE(meter.UsePerfect());
  EXPECT_EQ(used, 0);
  meter.AddPerfect(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(meter.GetCurrentPerfectValue(), 0.f);
}

TEST_F(PerfectMeterTest, AHandlerThatRefillsMakesTheSpendingFalse) {
  // Raised inside UsePerfect after the value is cleared; the refill therefore survives the call
  // and leaves the meter full.
  meter.OnPerfectUsed.Subscribe([this] { meter.AddPerfect(1.f); });
  meter.AddPerfect(1.f);
  EXPECT_FALSE(meter.UsePerfect());
  EXPECT_TRUE(meter.IsPerfectAvailable());
}

}  // namespace
}  // namespace sj
