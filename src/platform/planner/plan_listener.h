// A listener to an agent's three plan events, for owners that prefer one object with three
// callbacks to three subscriptions (the enemy brain). The returned PlanSubscriptions let go by
// themselves, like any Subscription.
#pragma once

#include <span>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/planner/world_state.h"

namespace sj {

class PlannerAction;
using PlanView = std::span<const Ref<PlannerAction>>;

class PlanListener {
 public:
  virtual void OnPlanFound(const WorldState& /*goal*/, PlanView /*plan*/) {}
  virtual void OnPlanSearchFailed(const WorldState& /*goal*/) {}
  virtual void OnPlanFinished() {}

 protected:
  ~PlanListener() = default;
};

struct PlanSubscriptions {
  Subscription Found;
  Subscription Failed;
  Subscription Finished;
  void Reset() {
    Found.Reset();
    Failed.Reset();
    Finished.Reset();
  }
};

}  // namespace sj
