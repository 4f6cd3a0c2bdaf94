/*
 * Runs each started coroutine in a reusable slot. Start stores the root frame and resumes it at
 * once; a wait inside it ends in Suspend, which files an entry of slot index and generation in a
 * heap or list, and the Resume...Waiters calls drain those and hand live entries to Resume. When
 * routines nest, they share one slot and its current field names the innermost frame, the one to
 * resume. Stopping leaves queued entries where they are: Finish changes the generation and Waiting
 * then rejects them when they are drained.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace sj {

namespace {
// Heap order: earliest wake first, then the order of suspension.
bool Later(const auto& a, const auto& b) {
  // The standard heap functions keep the largest element in front, so the comparison is reversed:
  // of wakes 2.0 and 1.5, the 1.5 comes to the front.
  return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
}
}  // namespace

// A finished nested routine hands control straight to its parent, which becomes the slot's current
// frame again. A root has no continuation, so control falls back to Resume, which sees root.done()
// and frees the slot.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    if (promise.scheduler) promise.scheduler->SetCurrent(promise.slot, promise.continuation);
    return promise.continuation;
  }
  return std::noop_coroutine();
}

// The child takes over its parent's scheduler and slot, so its waits are filed under the same slot
// and one handle stops the whole chain. Returning the child starts it without going back through
// Resume.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  auto& childPromise = child.promise();
  childPromise.scheduler = parent.promise().scheduler;
  childPromise.slot = parent.promise().slot;
  childPromise.continuation = parent;
  if (childPromise.scheduler) childPromise.scheduler->SetCurrent(childPromise.slot, child);
  return child;
}

// Rethrowing recovers the exception's type for the log. The exception goes no further: the
// coroutine moves on to its final suspend, so an awaiting parent continues as if the child had
// returned.
void Routine::promise_type::unhandled_exception() {
  if (!scheduler) return;
  try {
    throw;
  } catch (const std::exception& e) {
    scheduler->GetLog().Error(Concat("Routine stopped by an exception: ", e.what()));
  } catch (...) {
    scheduler->GetLog().Error("Routine stopped by an unknown exception");
  }
}

void routine_detail::Suspend(Routine::Handle h, WaitKind kind, double seconds,
                             ConditionWait* condition) {
  auto& promise = h.promise();
  if (promise.scheduler) promise.scheduler->Suspend(promise.slot, h, kind, seconds, condition);
}

RoutineScheduler::RoutineScheduler(Time& time, Log& log) : time(time), log(log) {
  constexpr std::size_t kWarm = 64;
  scaledHeap.reserve(kWarm);
  realHeap.reserve(kWarm);
  nextFrame.reserve(kWarm);
  endOfFrame.reserve(kWarm);
  physicsStep.reserve(kWarm);
  conditions.reserve(kWarm);
  scratch.reserve(kWarm);
}

// Destroys the suspended frames directly instead of through Finish, so the owners and their
// routineCount are not touched.
RoutineScheduler::~RoutineScheduler() {
  for (auto& slot : slots)
    if (slot.inUse && slot.root) slot.root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  std::uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& slot = slots[index];
  // Generation 0 means an unset handle, so the counter wraps from 0xFFFFFFFF to 1. A fresh slot
  // starts at 1, Finish makes it 2, and its next use gets 3.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  slot.root = root;
  slot.current = root;
  slot.owner = owner;
  slot.inUse = true;
  slot.running = false;
  slot.stopRequested = false;
  slot.wait = WaitKind::None;
  // Must be set before Resume, because the body may wait or await a nested routine in its very
  // first run.
  root.promise().scheduler = this;
  root.promise().slot = index;
  if (owner) owner->routineCount++;
  // Built before the first run: the routine may start others and move the slot vector, or end at
  // once, in which case Finish has already made this handle stale.
  RoutineHandle handle{index, slot.generation};
  Resume(index);
  return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle.IsSet() || handle.index >= slots.size()) return false;
  const Slot& slot = slots[handle.index];
  return slot.inUse && slot.generation == handle.generation && !slot.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& slot = slots[handle.index];
  // A coroutine cannot be destroyed while it is executing, so it is only flagged here; Resume
  // finishes it once control comes back.
  if (slot.running) {
    slot.stopRequested = true;
    return;
  }
  Finish(handle.index);
}

// The owner's count lets the search end early. A running routine is only flagged, and it stays in
// the count until Resume finishes it.
void RoutineScheduler::StopAll(Component* owner) {
  if (!owner || owner->routineCount == 0) return;
  for (std::uint32_t i = 0; i < slots.size() && owner->routineCount > 0; ++i) {
    Slot& slot = slots[i];
    if (!slot.inUse || slot.owner != owner || slot.stopRequested) continue;
    Stop({i, slot.generation});
  }
}

void RoutineScheduler::Finish(std::uint32_t index) {
  Slot& slot = slots[index];
  Routine::Handle root = slot.root;
  Component* owner = slot.owner;
  slot.root = {};
  slot.current = {};
  slot.owner = nullptr;
  slot.inUse = false;
  slot.wait = WaitKind::None;
  slot.stopRequested = false;
  // A new generation makes every queued wait of this slot stale.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  freeSlots.push_back(index);
  if (owner) owner->routineCount--;
  // Destroyed last, with the slot already released: this runs the destructors of the frame's
  // locals, nested routines included, and those may call back into the scheduler.
  if (root) root.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index) {
  {
    Slot& slot = slots[index];
    slot.wait = WaitKind::None;
    slot.running = true;
    // A local copy, since the slot itself may move in memory while the routine runs.
    std::coroutine_handle<> current = slot.current;
    current.resume();
  }
  // The slot vector may have grown while the routine ran; look the slot up again.
  Slot& slot = slots[index];
  slot.running = false;
  if (slot.stopRequested || slot.root.done()) Finish(index);
}

void RoutineScheduler::SetCurrent(std::uint32_t index, std::coroutine_handle<> current) {
  if (index < slots.size()) slots[index].current = current;
}

void RoutineScheduler::PushHeap(std::vector<TimedEntry>& heap, const TimedEntry& entry) {
  heap.push_back(entry);
  std::push_heap(heap.begin(), heap.end(), Later<TimedEntry, TimedEntry>);
}

void RoutineScheduler::Suspend(std::uint32_t index, std::coroutine_handle<> current, WaitKind kind,
                               double seconds, ConditionWait* condition) {
  if (index >= slots.size()) return;
  Slot& slot = slots[index];
  slot.current = current;
  slot.wait = kind;
  const std::uint32_t gen = slot.generation;
  switch (kind) {
    case WaitKind::ScaledSeconds: {
      // The order number breaks ties, so routines with equal wake times resume in the order they
      // suspended.
      TimedEntry e{time.Now() + seconds, order++, index, gen};
      // A wait of either clock begun during the drain goes to a deferred list. A zero wait pushed
      // straight into the heap could already be due and be popped again by the same drain.
      if (drainingTimed)
        scaledDeferred.push_back(e);
      else
        PushHeap(scaledHeap, e);
      break;
    }
    case WaitKind::RealSeconds: {
      TimedEntry e{time.RealNow() + seconds, order++, index, gen};
      if (drainingTimed)
        realDeferred.push_back(e);
      else
        PushHeap(realHeap, e);
      break;
    }
    case WaitKind::NextFrame: nextFrame.push_back({index, gen, nullptr}); break;
    case WaitKind::EndOfFrame: endOfFrame.push_back({index, gen, nullptr}); break;
    case WaitKind::PhysicsStep: physicsStep.push_back({index, gen, nullptr}); break;
    case WaitKind::Condition: conditions.push_back({index, gen, condition}); break;
    case WaitKind::None: break;
  }
}

// The index needs no range check because the slot vector is never shrunk.
bool RoutineScheduler::Waiting(std::uint32_t index, std::uint32_t generation, WaitKind kind) const {
  const Slot& slot = slots[index];
  return slot.inUse && slot.generation == generation && slot.wait == kind && !slot.running &&
         !slot.stopRequested;
}

void RoutineScheduler::DrainHeap(std::vector<TimedEntry>& heap, double now, WaitKind kind) {
  while (!heap.empty() && heap.front().wake <= now) {
    std::pop_heap(heap.begin(), heap.end(), Later<TimedEntry, TimedEntry>);
    // Copied and popped before resuming. With now at 1.5, wakes 1.0 and 1.2 leave the heap and 2.0
    // stays; stale entries are dropped here too, when their time comes.
    TimedEntry e = heap.back();
    heap.pop_back();
    if (Waiting(e.slot, e.generation, kind)) Resume(e.slot);
  }
}

void RoutineScheduler::DrainList(std::vector<ListEntry>& list, std::vector<ListEntry>& spare,
                                 WaitKind kind) {
  if (list.empty()) return;
  // Waits added while resuming land in the emptied list and so wait for the next phase.
  spare.clear();
  std::swap(list, spare);
  for (const auto& e : spare) {
    // This test must come before Done(): the condition lives in the coroutine frame, which is gone
    // if the routine has been stopped.
    if (!Waiting(e.slot, e.generation, kind)) continue;
    if (kind == WaitKind::Condition && !e.condition->Done()) {
      // An unmet condition goes back in the list for the next drain, with its slot still
      // suspended.
      list.push_back(e);
      continue;
    }
    Resume(e.slot);
  }
  spare.clear();
}

void RoutineScheduler::ResumePhysicsStepWaiters() {
  DrainList(physicsStep, scratch, WaitKind::PhysicsStep);
}

void RoutineScheduler::ResumeFrameWaiters() {
  drainingTimed = true;
  // Waits begun while draining are held back so that a zero wait lasts until the next frame.
  DrainHeap(scaledHeap, time.Now(), WaitKind::ScaledSeconds);
  DrainHeap(realHeap, time.RealNow(), WaitKind::RealSeconds);
  drainingTimed = false;
  for (const auto& e : scaledDeferred) PushHeap(scaledHeap, e);
  for (const auto& e : realDeferred) PushHeap(realHeap, e);
  scaledDeferred.clear();
  realDeferred.clear();
  DrainList(nextFrame, scratch, WaitKind::NextFrame);
  // Conditions come last, so one that a routine resumed above has just begun to wait on is tested
  // again in this same call.
  DrainList(conditions, scratch, WaitKind::Condition);
}

void RoutineScheduler::ResumeEndOfFrameWaiters() {
  DrainList(endOfFrame, scratch, WaitKind::EndOfFrame);
}

}  // namespace sj
