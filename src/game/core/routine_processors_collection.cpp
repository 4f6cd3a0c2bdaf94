/*
 * Coroutines that wait in scaled or real time and then call the action, which they hold by value
 * so it outlives the caller's; an empty action is skipped.
 */
#include "game/core/routine_processors_collection.h"

namespace sj {

Routine RoutineProcessorsCollection::InvokeAfter(float seconds, std::function<void()> action) {
  co_await WaitSeconds{seconds};
  if (action) action();
}

Routine RoutineProcessorsCollection::InvokeAfterRealtime(float seconds,
                                                         std::function<void()> action) {
  co_await WaitRealSeconds{seconds};
  if (action) action();
}

}  // namespace sj
