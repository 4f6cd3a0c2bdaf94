// Delayed calls as timed routines: each operation gives a routine that waits, runs its action
// once and ends. The caller starts it on one of its components (StartRoutine), so the action
// never runs when that component is disabled or destroyed first. The generation managers use
// it for their delayed clears.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/routine.h"

namespace sj {

// Anything a routine can co_await: the engine's waits (WaitSeconds, NextFrame, WaitUntil...)
// and other routines.
template <class W>
concept RoutineWait = requires(W wait) { wait.await_ready(); } ||
                      requires(W wait) { wait.operator co_await(); };

class RoutineProcessorsCollection {
 public:
  // Waits `seconds` of scaled game time, then runs the action.
  static Routine InvokeAfter(float seconds, std::function<void()> action);
  // Waits `seconds` of real time, whatever the time scale, then runs the action.
  static Routine InvokeAfterRealtime(float seconds, std::function<void()> action);

  // Waits for the given wait, then runs the action.
  template <RoutineWait W>
  static Routine InvokeAfter(W wait, std::function<void()> action) {
    co_await wait;
    if (action) action();
  }

  // The same routines, named for use inside a running routine:
  // `co_await RoutineProcessorsCollection::InvokeAfterInline(...)` runs it as a nested step.
  static Routine InvokeAfterInline(float seconds, std::function<void()> action) {
    return InvokeAfter(seconds, std::move(action));
  }
  template <RoutineWait W>
  static Routine InvokeAfterInline(W wait, std::function<void()> action) {
    return InvokeAfter(std::move(wait), std::move(action));
  }
};

}  // namespace sj
