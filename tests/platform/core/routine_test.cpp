// Timed routines: each kind of wait, nesting, stopping by handle and with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace sj {
namespace {

// Supplies one coroutine for each kind of wait, which the tests start through StartRoutine and
// drive by running frames of 0.1 s. Each body appends to the shared steps list when it resumes,
// often with the frame or physics step count, so the list shows both order and timing. The owner's
// enabled state and lifetime also decide whether its routines go on.
struct Host : Component {
  std::vector<std::string> steps;
  bool flag = false;

  Routine Timed(float seconds) {
    steps.push_back("start");
    co_await WaitSeconds{seconds};
    steps.push_back("timed@" + std::to_string(GetTime().FrameCount()));
  }
  Routine RealTimed(float seconds) {
    co_await WaitRealSeconds{seconds};
    steps.push_back("real@" + std::to_string(GetTime().FrameCount()));
  }
  Routine Frames() {
    co_await NextFrame{};
    steps.push_back("frame@" + std::to_string(GetTime().FrameCount()));
    co_await EndOfFrame{};
    steps.push_back("end@" + std::to_string(GetTime().FrameCount()));
  }
  Routine Condition() {
    co_await WaitUntil([this] { return flag; });
    steps.push_back("condition");
  }
  Routine Child() {
    steps.push_back("child-start");
    co_await NextFrame{};
    steps.push_back("child-end");
  }
  Routine Parent() {
    co_await Child();
    steps.push_back("parent-after-child");
    co_await Child();
    steps.push_back("parent-done");
  }
  Routine Step() {
    co_await NextPhysicsStep{};
    steps.push_back("step@" + std::to_string(GetTime().PhysicsStepCount()));
  }
  Routine Forever() {
    for (;;) {
      co_await WaitSeconds{0.f};
      steps.push_back("tick");
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // The initialiser uses scene, so scene has to stay declared ahead of host.
  RoutineTest() : host(scene.CreateObject("host").AddComponent<Host>()) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(0.1f);
  }
  Scene scene;
  Host& host;
};

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndRealWaitDoesNot) {
  scene.GetTime().SetTimeScale(0.5f);
  host.StartRoutine(host.Timed(0.2f));  // 0.05 scaled per frame: due at the 4th frame
  host.StartRoutine(host.RealTimed(0.2f));
  // StartRoutine runs the body up to its first wait, so "start" is there before any frame.
  EXPECT_EQ(host.steps, std::vector<std::string>{"start"});
  Frames(4);
  // Frames count from 0. The real wait needs 0.2 / 0.1 = 2 frames and ends in frame 1; the scaled
  // one needs 0.2 / 0.05 = 4 and ends in frame 3.
  EXPECT_EQ(host.steps, (std::vector<std::string>{"start", "real@1", "timed@3"}));
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
  host.StartRoutine(host.Frames());
  Frames(1);
  // Both waits finish within the same frame, because the count does not move on until the
  // end-of-frame routines have run.
  EXPECT_EQ(host.steps, (std::vector<std::string>{"frame@0", "end@0"}));
}

TEST_F(RoutineTest, ConditionIsTestedEachFrame) {
  host.StartRoutine(host.Condition());
  Frames(3);
  EXPECT_TRUE(host.steps.empty());
  host.flag = true;
  Frames(1);
  EXPECT_EQ(host.steps, std::vector<std::string>{"condition"});
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirParent) {
  host.StartRoutine(host.Parent());
  Frames(2);
  // Two frames are enough: when the first child ends, the parent resumes in that same frame and
  // starts the second child, which then waits for frame two.
  EXPECT_EQ(host.steps, (std::vector<std::string>{"child-start", "child-end", "parent-after-child",
                                                  "child-start", "child-end", "parent-done"}));
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterTheStep) {
  host.StartRoutine(host.Step());
  Frames(1);  // 0.1 s holds five 0.02 s steps; the routine wakes after the first
  // The step count still reads 0 here, as the routine resumes before the first step is counted.
  EXPECT_EQ(host.steps, std::vector<std::string>{"step@0"});
}

TEST_F(RoutineTest, ZeroWaitLastsOneFrame) {
  host.StartRoutine(host.Forever());
  Frames(3);
  // A zero wait still gives up control until the next frame. Without that, the endless loop in
  // Forever would never return.
  EXPECT_EQ(host.steps.size(), 3u);
}

TEST_F(RoutineTest, StopByHandleAndWithOwner) {
  RoutineHandle handle = host.StartRoutine(host.Forever());
  Frames(1);
  EXPECT_TRUE(host.IsRoutineRunning(handle));
  host.StopRoutine(handle);
  Frames(2);
  EXPECT_EQ(host.steps.size(), 1u);

  host.StartRoutine(host.Forever());
  host.SetEnabled(false);
  Frames(2);
  // Forever records a tick only after its wait, so a routine stopped before its first frame adds
  // nothing and the size stays 1.
  EXPECT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);

  host.SetEnabled(true);
  host.StartRoutine(host.Forever());
  // The frame that follows frees the host, so from here on only the scene may be asked.
  scene.Destroy(host.Object());
  Frames(2);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerRefusesToStart) {
  LogCapture capture(scene.GetLog());
  host.Object().SetActive(false);
  RoutineHandle handle = host.StartRoutine(host.Forever());
  // A refused start returns an unset handle and logs the reason instead of failing.
  EXPECT_FALSE(handle.IsSet());
  EXPECT_TRUE(capture.Contains("Routine not started"));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  struct SelfStopper : Component {
    RoutineHandle handle;
    int after = 0;
    Routine Run() {
      // This wait lets StartRoutine return, so handle is assigned before StopRoutine reads it.
      co_await NextFrame{};
      StopRoutine(handle);
      // Stopping does not cut the running body short: this increment happens, the one after the
      // next wait does not.
      after++;
      co_await NextFrame{};
      after++;
    }
  };
  auto& s = scene.CreateObject("s").AddComponent<SelfStopper>();
  s.handle = s.StartRoutine(s.Run());
  Frames(3);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace sj

namespace sj {
namespace {

Routine Counting(int& runs) {
  ++runs;
  co_return;
}

// A finished routine's frame serves the next routine of its size, so routines started per punch
// cost no heap allocation once warm.
TEST(RoutineFramesTest, AFreedFrameIsTakenByTheNextRoutineOfItsSize) {
  int runs = 0;
  Routine first = Counting(runs);
  void* frame = first.Release().address();
  // Release hands over ownership, so the frame must be destroyed by hand. The body has not started
  // yet, which is why runs ends at 1 and not 2.
  Routine::Handle::from_address(frame).destroy();
  Routine second = Counting(runs);
  Routine::Handle again = second.Release();
  EXPECT_EQ(again.address(), frame);
  again.resume();
  EXPECT_EQ(runs, 1);
  // The finished coroutine stays suspended at its end, so its frame still has to be freed here.
  again.destroy();
}

}  // namespace
}  // namespace sj
