// Timed routines on C++20 coroutines, started on a component: they wait for scaled or real
// seconds, a frame, the end of the frame, the next physics step or a condition, and may await
// another routine. A routine stops with its owner (disabled or destroyed) or by its handle.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace sj {

class RoutineScheduler;

// Names one started routine; stale once it ends or is stopped.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool IsSet() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::coroutine_handle<> continuation;

    // Frames come from size-class free lists (routine_frames.cpp), so a routine started per
    // punch or per hit costs no heap allocation once the game has warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  Handle Release() { return std::exchange(handle, {}); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return NestedAwaiter{handle}; }

 private:
  explicit Routine(Handle h) : handle(h) {}
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

// What a suspended routine waits for. The awaiters below fill it in.
enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Condition };

// Base of condition waits; the awaiter lives in the coroutine frame while it is suspended,
// so the scheduler can hold a pointer to it without allocating.
struct ConditionWait {
  virtual ~ConditionWait() = default;
  virtual bool Done() = 0;
};

namespace routine_detail {
void Suspend(Routine::Handle h, WaitKind kind, double seconds, ConditionWait* condition);
}

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Suspend(h, WaitKind::ScaledSeconds, seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Suspend(h, WaitKind::RealSeconds, seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Suspend(h, WaitKind::NextFrame, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Suspend(h, WaitKind::EndOfFrame, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::Suspend(h, WaitKind::PhysicsStep, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resumes in the first frame routine phase where the predicate holds (tested once per frame).
template <class Predicate>
struct WaitUntil : ConditionWait {
  explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
  bool Done() override { return predicate(); }
  bool await_ready() { return predicate(); }
  void await_suspend(Routine::Handle h) {
    routine_detail::Suspend(h, WaitKind::Condition, 0, this);
  }
  void await_resume() const noexcept {}
  Predicate predicate;
};

template <class Predicate>
struct WaitWhile : ConditionWait {
  explicit WaitWhile(Predicate p) : predicate(std::move(p)) {}
  bool Done() override { return !predicate(); }
  bool await_ready() { return !predicate(); }
  void await_suspend(Routine::Handle h) {
    routine_detail::Suspend(h, WaitKind::Condition, 0, this);
  }
  void await_resume() const noexcept {}
  Predicate predicate;
};

}  // namespace sj
