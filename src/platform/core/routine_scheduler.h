// Keeps every started routine and resumes each when its wait ends. Timed waits sit in heaps
// ordered by wake time, so a frame costs in proportion to the routines that wake, not to all.
// Owned by the Scene; components reach it through StartRoutine.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/routine.h"

namespace sj {

class Component;
class Time;
class Log;

class RoutineScheduler {
 public:
  RoutineScheduler(Time& time, Log& log);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. The owner may be null (engine routines).
  RoutineHandle Start(Component* owner, Routine routine);
  // Stops a routine; a routine that stops itself ends at its next wait.
  void Stop(RoutineHandle handle);
  void StopAll(Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const { return slots.size() - freeSlots.size(); }

  // Frame phases, called by the Scene in its frame order.
  void ResumePhysicsStepWaiters();
  void ResumeFrameWaiters();
  void ResumeEndOfFrameWaiters();

  // Coroutine side.
  void Suspend(std::uint32_t slot, std::coroutine_handle<> current, WaitKind kind, double seconds,
               ConditionWait* condition);
  void SetCurrent(std::uint32_t slot, std::coroutine_handle<> current);
  Log& GetLog() { return log; }

 private:
  struct Slot {
    Routine::Handle root;
    std::coroutine_handle<> current;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    WaitKind wait = WaitKind::None;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
  };
  struct TimedEntry {
    double wake;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  struct ListEntry {
    std::uint32_t slot;
    std::uint32_t generation;
    ConditionWait* condition;
  };

  void Resume(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  bool Waiting(std::uint32_t slot, std::uint32_t generation, WaitKind kind) const;
  void DrainHeap(std::vector<TimedEntry>& heap, double now, WaitKind kind);
  void DrainList(std::vector<ListEntry>& list, std::vector<ListEntry>& scratch, WaitKind kind);
  static void PushHeap(std::vector<TimedEntry>& heap, const TimedEntry& entry);

  Time& time;
  Log& log;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<TimedEntry> scaledHeap, realHeap, scaledDeferred, realDeferred;
  std::vector<ListEntry> nextFrame, endOfFrame, physicsStep, conditions, scratch;
  std::uint64_t order = 0;
  bool drainingTimed = false;
};

}  // namespace sj
