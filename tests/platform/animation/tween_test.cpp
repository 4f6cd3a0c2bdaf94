// Tweens: clocks, eases, sequences, loops, punches, reuse, and the life of a tween bound to its
// target.
#include "platform/animation/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/ease.h"
#include "platform/animation/sequence.h"
#include "platform/animation/tween_factory.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// One frame at sixty per second, so every frame count below reads as time: Frames(30) is half a
// second and Frames(6) a tenth. The steps are floats that get summed, so tests that wait for an
// end often run a frame or more past the exact count.
constexpr float kFrame = 1.f / 60.f;

// A component that tweens and delayed calls can be bound to. The tests read and write its fields
// through captured references, so it also shows whether anything still runs once its object is
// destroyed.
struct Counter : Component {
  int Value = 0;
  float Alpha = 1.f;
};

// Each test gets a fresh scene and drives it by hand with fixed steps, so the results don't depend
// on the wall clock. Tweens started on the scene's objects advance only inside Frames().
class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  Transform& Object(const char* name) { return scene.CreateObject(name).GetTransform(); }

  Scene scene;
  // Must stay declared after scene, because members are initialised in declaration order and this
  // one is obtained from the scene.
  TweenRunner& runner = TweenRunner::Of(scene);
};

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndRealOnesDoNot) {
  // At scale 0.2 the 30 frames below are 0.5 real seconds but only 0.1 scaled ones, so the linear
  // moves stand at 5 and 1.
  scene.GetTime().SetTimeScale(0.2f);
  Transform& scaled = Object("scaled");
  Transform& real = Object("real");
  bool realDone = false;
  TweenMove(scaled, glm::vec3(10, 0, 0), 1.f).SetEase(Ease::Linear);
  TweenMove(real, glm::vec3(10, 0, 0), 1.f).SetEase(Ease::Linear).SetRealTime().OnComplete([&] {
    realDone = true;
  });

  Frames(30);
  EXPECT_NEAR(real.Position().x, 5.f, 1e-3f);
  EXPECT_NEAR(scaled.Position().x, 1.f, 1e-3f);
  EXPECT_FALSE(realDone);

  Frames(30);  // one real second
  EXPECT_TRUE(realDone);
  EXPECT_EQ(real.Position().x, 10.f);
  EXPECT_NEAR(scaled.Position().x, 2.f, 1e-3f);

  // 60 frames have already run, so 240 more reach the end and the last one is a margin for
  // rounding.
  Frames(241);  // five real seconds make one scaled second
  EXPECT_EQ(scaled.Position().x, 10.f);
  // Tweens that finish leave the runner by themselves unless auto-kill is turned off.
  EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so an ease is covered only if its value lies between these two.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    SCOPED_TRACE(e);
    EXPECT_EQ(EaseValue(ease, 0.f), 0.f);
    EXPECT_EQ(EaseValue(ease, 1.f), 1.f);
    // Input outside 0..1 is clamped, which lets a step that overshoots the duration still land
    // exactly on the end value.
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.f);
    // No jump at either end: the formulas meet their end values.
    EXPECT_NEAR(EaseValue(ease, 1e-6f), 0.f, 0.01f);
    EXPECT_NEAR(EaseValue(ease, 1.f - 1e-6f), 1.f, 0.01f);
  }
  // Squaring gives 0.5 * 0.5 = 0.25, and the out form mirrors it: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  for (Ease symmetric : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                         Ease::InOutExpo, Ease::InOutBack, Ease::InOutBounce})
    EXPECT_NEAR(EaseValue(symmetric, 0.5f), 0.5f, 1e-5f);
  // Only the input is clamped. These eases leave 0..1 on the way, so clamping the result would
  // flatten them.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);  // overshoots
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);   // pulls back first
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f), 1.f);
}

TEST_F(TweenTest, SequencePlaysInOrderAndChainsStartValues) {
  Transform& t = Object("box");
  std::vector<std::string> order;
  Sequence seq = CreateSequence(scene);
  seq.Append(
         TweenMoveX(t, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("x"); }))
      .Join(TweenScale(t, 2.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        order.push_back("scale");
      }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { order.push_back("callback"); })
      .Append(
          TweenMoveY(t, 3.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("y"); }));
  seq.OnComplete([&] { order.push_back("done"); });
  // Join runs beside the move before it and adds no length: 0.5 + 0.25 + 0.5 = 1.25. The callback
  // takes no time and falls at 0.75 s, where y starts.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

  Frames(15);  // 0.25 s: x and scale half-way, y not started
  EXPECT_NEAR(t.Position().x, 0.5f, 1e-3f);
  EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-3f);
  EXPECT_EQ(t.Position().y, 0.f);
  EXPECT_TRUE(order.empty());

  Frames(25);  // 0.67 s: in the interval
  EXPECT_EQ(order, (std::vector<std::string>{"x", "scale"}));
  EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));

  Frames(20);  // 1.0 s: y half-way, and it kept the x the first move left
  EXPECT_NEAR(t.Position().y, 1.5f, 1e-3f);
  EXPECT_EQ(t.Position().x, 1.f);

  // 80 frames are 1.33 s, past the end. The sequence's own OnComplete comes after that of its last
  // tween.
  Frames(20);
  EXPECT_EQ(order, (std::vector<std::string>{"x", "scale", "callback", "y", "done"}));
  EXPECT_EQ(t.Position(), glm::vec3(1, 3, 0));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(TweenTest, RestartLoopsRunEveryCallbackOncePerLoop) {
  Transform& t = Object("box");
  int calls = 0;
  Sequence seq = CreateSequence(scene);
  seq.Append(TweenMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
  seq.SetLoops(3);
  // Time left over from one loop carries into the next: 0.217 - 0.2 = 0.017 s, and 0.017 / 0.2
  // gives x = 0.083.
  Frames(13);  // 0.217 s: the first loop is over, the second has begun again from x = 0
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(t.Position().x, 0.083f, 0.01f);
  Frames(60);
  EXPECT_EQ(calls, 3);
  // The last loop doesn't rewind, so x stays at its end value.
  EXPECT_EQ(t.Position().x, 1.f);
}

TEST_F(TweenTest, YoyoLoopsComeBackToTheStart) {
  Transform& t = Object("box");
  // The second loop plays the first backwards, so z is 4 after 0.5 s, 2 after 0.75 s and exactly 0
  // after 1 s.
  TweenMoveLocalZ(t, 4.f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Frames(30);
  EXPECT_NEAR(t.LocalPosition().z, 4.f, 1e-3f);
  Frames(15);
  EXPECT_NEAR(t.LocalPosition().z, 2.f, 1e-3f);
  Frames(15);
  EXPECT_EQ(t.LocalPosition().z, 0.f);
}

TEST_F(TweenTest, KillByTargetStopsItsTweensWithoutCompleting) {
  Transform& a = Object("a");
  Transform& b = Object("b");
  bool completed = false;
  TweenMove(a, glm::vec3(10, 0, 0), 1.f).OnComplete([&] { completed = true; });
  TweenScale(a, 3.f, 1.f);
  Tween other = TweenMove(b, glm::vec3(10, 0, 0), 1.f);
  Frames(10);
  const glm::vec3 stopped = a.Position();

  // The count covers both the move and the scale, since a kill by target takes every tween bound
  // to it.
  EXPECT_EQ(KillTweens(a), 2);
  Frames(70);
  EXPECT_EQ(a.Position(), stopped);
  EXPECT_FALSE(completed);
  EXPECT_EQ(b.Position(), glm::vec3(10, 0, 0));
  EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
  Transform& a = Object("a");
  bool completed = false;
  TweenMove(a, glm::vec3(10, 0, 0), 1.f).SetId(7).OnComplete([&] { completed = true; });
  Frames(5);
  // With true, the end value is written and OnComplete runs before the tween goes, although only 5
  // of 60 frames have passed.
  EXPECT_EQ(runner.KillById(7, true), 1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(a.Position(), glm::vec3(10, 0, 0));
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
  SceneObject& text = scene.CreateObject("text");
  auto& counter = text.AddComponent<Counter>();
  int writes = 0;
  bool completed = false;
  TweenAlpha(
      counter, [&] { return counter.Alpha; },
      [&](float a) {
        counter.Alpha = a;
        ++writes;
      },
      0.f, 1.f)
      .OnComplete([&] { completed = true; });
  Tween move = TweenMove(text.GetTransform(), glm::vec3(1, 0, 0), 1.f);
  Frames(10);
  // Proves the setter was running before the destroy; otherwise an unchanged count afterwards
  // would mean nothing.
  ASSERT_GT(writes, 0);

  scene.Destroy(text);  // no callback of a tween runs into a destroyed target
  const int before = writes;
  Frames(80);
  EXPECT_EQ(writes, before);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallRunsOnceUnlessItsOwnerIsGone) {
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b");
  auto& keeper = a.AddComponent<Counter>();
  auto& doomed = b.AddComponent<Counter>();
  DelayedCall(keeper, 0.5f, [&] { ++keeper.Value; });
  DelayedCall(doomed, 0.5f, [] { ADD_FAILURE() << "called into a destroyed owner"; });
  scene.Destroy(b);

  // 0.5 s is 30 frames, so the call is still pending after 29 and runs on the next. The 60 after
  // that show it doesn't repeat.
  Frames(29);
  EXPECT_EQ(keeper.Value, 0);
  Frames(1);
  EXPECT_EQ(keeper.Value, 1);
  Frames(60);
  EXPECT_EQ(keeper.Value, 1);
}

TEST_F(TweenTest, RealTimeDelayedCallRunsWhileTimeIsFrozen) {
  scene.GetTime().SetTimeScale(0.f);
  bool scaled = false, real = false;
  DelayedCall(scene, 0.22f, [&] { scaled = true; });
  DelayedCall(scene, 0.22f, [&] { real = true; }).SetRealTime();
  // 14 frames are 0.233 s of real time, just past 0.22, while scaled time hasn't moved at all.
  Frames(14);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
}

TEST_F(TweenTest, StaleHandlesNeverReachARecycledSlot) {
  Transform& t = Object("box");
  Tween first = TweenMoveX(t, 1.f, 0.1f);
  Frames(10);
  ASSERT_FALSE(first.IsActive());

  Tween second = TweenMoveY(t, 5.f, 1.f).SetEase(Ease::Linear);  // takes the freed slot
  // The test depends on this reuse: both handles now share an index, so something else in the id
  // has to tell them apart.
  EXPECT_EQ(second.Id().Index, first.Id().Index);
  // Calls through a dead handle do nothing. If one got through, second would end, jump to 5,
  // change its ease or pause, and the checks below would fail.
  first.Kill();
  first.Complete();
  first.SetEase(Ease::InBounce).Pause();
  Frames(30);
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_NEAR(t.Position().y, 2.5f, 1e-3f);
}

TEST_F(TweenTest, IntegerCountUpIsReusedAndRestartedFromTheShownNumber) {
  SceneObject& panel = scene.CreateObject("panel");
  auto& score = panel.AddComponent<Counter>();
  std::vector<int> seen;
  auto set = [&](int v) {
    score.Value = v;
    seen.push_back(v);
  };
  // Without SetAutoKill(false) the finished tween would be removed, and the restarts below would
  // have nothing to act on.
  Tween count = TweenInt(
                    score, [&] { return score.Value; }, set, 40, 0.3f)
                    .SetAutoKill(false);
  Frames(20);
  EXPECT_EQ(score.Value, 40);
  EXPECT_TRUE(count.IsComplete());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // A new balance while the number is at 40: roll on from there.
  count.ChangeValues(static_cast<float>(score.Value), 100.f, 0.3f).Restart();
  Frames(9);
  EXPECT_GT(score.Value, 40);
  EXPECT_LT(score.Value, 100);
  // And a change mid-roll restarts it from the number shown.
  const int shown = score.Value;
  // Restart takes the first value given here as its start, so passing the number on show avoids a
  // visible jump. The target may also be lower, as here.
  count.ChangeValues(static_cast<float>(shown), 10.f, 0.3f).Restart();
  EXPECT_EQ(score.Value, shown);
  Frames(20);
  EXPECT_EQ(score.Value, 10);
}

TEST_F(TweenTest, PunchScaleSwingsBothWaysAndEndsWhereItStarted) {
  Transform& t = Object("text");
  // Starting at 2 rather than 1 shows that the punch is an offset from the current scale: the peak
  // is 2 + 0.5 = 2.5.
  t.SetLocalScale(glm::vec3(2.f));
  float highest = 2.f, lowest = 2.f;
  TweenPunchScale(t, glm::vec3(0.5f), 1.f, 10, 1.f).OnUpdate([&] {
    highest = std::max(highest, t.LocalScale().x);
    lowest = std::min(lowest, t.LocalScale().x);
  });
  Frames(61);
  EXPECT_NEAR(highest, 2.5f, 0.05f);
  EXPECT_LT(lowest, 1.7f);  // elasticity 1 swings past the start
  EXPECT_EQ(t.LocalScale(), glm::vec3(2.f));
}

TEST_F(TweenTest, RotationTakesTheShortWayAndDelayWaits) {
  Transform& t = Object("trap");
  // The delay takes the first 6 frames and the turn the next 12, so 6 frames into the turn the
  // angle is 45.
  TweenRotate(t, EulerDegrees(glm::vec3(0, 90, 0)), 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
  Frames(6);
  EXPECT_NEAR(ToEulerDegrees(t.Rotation()).y, 0.f, 1e-3f);
  Frames(6);
  EXPECT_NEAR(ToEulerDegrees(t.Rotation()).y, 45.f, 0.1f);
  Frames(10);
  EXPECT_NEAR(ToEulerDegrees(t.Rotation()).y, 90.f, 1e-3f);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  Transform& t = Object("coin");
  int chained = 0;
  Tween self;
  // The lambda holds self by reference and runs only in a later frame, when the handle has been
  // assigned. The tween is thus killed from inside its own update.
  self = TweenMoveX(t, 1.f, 0.1f).OnUpdate([&] { self.Kill(); });
  TweenMoveY(t, 1.f, 0.1f).OnComplete([&] {
    // Has to come before the new tween starts, because a kill by target afterwards would take the
    // scale with it.
    KillTweens(t);
    TweenScale(t, 0.f, 0.1f).OnComplete([&] { ++chained; });
  });
  // The move and the chained scale need 0.1 s each, 12 frames together.
  Frames(20);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(t.LocalScale(), glm::vec3(0.f));
  EXPECT_EQ(runner.ActiveCount(), 0);
}

}  // namespace
}  // namespace sj
