/*
 * Checks how an action is put off by a number of seconds, by a wait object or inside a calling
 * routine. The fixture steps a Scene by hand in frames of 1/60 s, its action adds to a counter,
 * and FramesUntilRun turns that counter into the frame on which the action ran. Real time here is
 * the sum of the frame lengths handed to RunFrame, so the tests do not sit out the waits. The
 * inline test reads the order of steps from a log of strings instead.
 */
#include "game/core/routine_processors_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kFrame = 1.0f / 60;

class Host : public Component {};

class TimedInvokeTest : public testing::Test {
 protected:
  // Frames run until the action has run (or the limit is reached).
  int FramesUntilRun(int limit) {
    // Frames count from 1, so a result of 1 means the action ran in the very next frame; -1 means
    // the limit passed without a run.
    for (int frame = 1; frame <= limit; ++frame) {
      scene.RunFrame(kFrame);
      if (runs > 0) return frame;
    }
    return -1;
  }

  // Declared first because the initializer of host already creates an object in it.
  Scene scene;
  Host& host = scene.CreateObject("Host").AddComponent<Host>();
  int runs = 0;
  std::function<void()> action = [this] { ++runs; };
};

struct DelayCase {
  const char* name;
  bool realTime;
  float seconds;
  float timeScale;
  int frames;  // at 60 frames per real second
  friend void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }
};

class TimedInvokeDelayTest : public TimedInvokeTest,
                             public testing::WithParamInterface<DelayCase> {};

TEST_P(TimedInvokeDelayTest, RunsOnceWhenTheWaitEnds) {
  const DelayCase& c = GetParam();
  scene.GetTime().SetTimeScale(c.timeScale);
  host.StartRoutine(c.realTime ? RoutineProcessorsCollection::InvokeAfterRealtime(c.seconds, action)
                               : RoutineProcessorsCollection::InvokeAfter(c.seconds, action));
  EXPECT_EQ(runs, 0);
  // At half speed a frame adds only 1/120 s of scaled time, so a scaled 0.5 s takes 60 frames,
  // while a real-time 0.5 s still takes 30. The one frame of slack absorbs float rounding, and the
  // limit of four times the wait lets a late run show up as a frame number.
  EXPECT_NEAR(FramesUntilRun(4 * c.frames), c.frames, 1);
  // Half a second more would expose an action that repeats.
  for (int i = 0; i < 30; ++i) scene.RunFrame(kFrame);
  EXPECT_EQ(runs, 1);
}

const DelayCase kDelayCases[] = {
    {"ScaledAtFullSpeed", false, 0.5f, 1.0f, 30},
    {"ScaledInHalfSpeed", false, 0.5f, 0.5f, 60},
    {"RealInHalfSpeed", true, 0.5f, 0.5f, 30},
    {"RealAtFullSpeed", true, 0.25f, 1.0f, 15},
};
INSTANTIATE_TEST_SUITE_P(Cases, TimedInvokeDelayTest, testing::ValuesIn(kDelayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedInvokeTest, AnyWaitCanBeGiven) {
  host.StartRoutine(RoutineProcessorsCollection::InvokeAfter(NextFrame{}, action));
  EXPECT_EQ(FramesUntilRun(5), 1);

  // FramesUntilRun stops as soon as runs is above zero, so a count left from the first half would
  // make it return 1 at once.
  runs = 0;
  bool open = false;
  host.StartRoutine(
      RoutineProcessorsCollection::InvokeAfter(WaitUntil([&] { return open; }), action));
  scene.RunFrame(kFrame);
  scene.RunFrame(kFrame);
  EXPECT_EQ(runs, 0);
  open = true;
  EXPECT_EQ(FramesUntilRun(5), 1);
}

TEST_F(TimedInvokeTest, NeverRunsWhenItsComponentStopsFirst) {
  host.StartRoutine(RoutineProcessorsCollection::InvokeAfter(0.1f, action));
  // Two ways to stop the owner are covered: host is disabled and the other component's object is
  // destroyed. Both share one action and counter, so a run from either would fail the test.
  host.SetEnabled(false);
  auto& other = scene.CreateObject("Other").AddComponent<Host>();
  other.StartRoutine(RoutineProcessorsCollection::InvokeAfterRealtime(0.1f, action));
  scene.Destroy(other.Object());
  EXPECT_EQ(FramesUntilRun(30), -1);
}

// The log is held by reference across the waits, so the caller's vector must outlive the routine.
Routine Sequence(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await RoutineProcessorsCollection::InvokeAfterInline(WaitSeconds{0.1f},
                                                          [&] { log.push_back("delayed"); });
  co_await RoutineProcessorsCollection::InvokeAfterInline(0.1f, [&] { log.push_back("again"); });
  log.push_back("end");
}

TEST_F(TimedInvokeTest, InlineFormsRunAsStepsOfTheCallingRoutine) {
  std::vector<std::string> log;
  host.StartRoutine(Sequence(log));
  EXPECT_EQ(log, std::vector<std::string>{"begin"});
  // Five frames are about 0.083 s, still short of the first 0.1 s wait. The twenty that follow
  // bring the total to about 0.42 s, enough for both waits one after the other.
  for (int i = 0; i < 5; ++i) scene.RunFrame(kFrame);
  EXPECT_EQ(log, std::vector<std::string>{"begin"});
  for (int i = 0; i < 20; ++i) scene.RunFrame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "delayed", "again", "end"}));
}

}  // namespace
}  // namespace sj
