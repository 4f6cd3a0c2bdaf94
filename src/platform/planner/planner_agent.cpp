/*
 * Runs an agent's loop of planning, walking and acting. OnFrame makes a plan when there is none,
 * and Step then walks the body to the current action's area, starts the action and executes it
 * until it stops answering Continue. Finish applies the effects and Advance moves on, while
 * AbortPlan is the common way out and leads to new planning on a later frame. Callbacks and
 * listeners can change the plan in the middle of a step, so the code compares CurrentAction with
 * the action in hand after such calls.
 */
#include "platform/planner/planner_agent.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace sj {
namespace {

std::uint64_t Bit(int index) { return std::uint64_t{1} << index; }

// Sets the bits of every pair whose key has a slot; false when one has none (it is still
// skipped, so effects on unknown keys simply do nothing).
template <class SlotOf>
bool AddPairs(const WorldState& pairs, const SlotOf& slotOf, std::uint64_t& mask,
              std::uint64_t& values) {
  bool all = true;
  for (const WorldState::Entry& pair : pairs.Entries()) {
    const int slot = slotOf(pair.Key);
    if (slot < 0) {
      all = false;
      continue;
    }
    // The mask says that the key matters, the values say what it must be: a pair with value false
    // sets only the mask bit.
    mask |= Bit(slot);
    if (pair.Value) values |= Bit(slot);
  }
  return all;
}

}  // namespace

// --- Goal and world state ------------------------------------------------------------------------

void PlannerAgent::AddGoal(std::string_view key, bool value) {
  MarkModified(goals.Add(key, value));
}
void PlannerAgent::RemoveGoal(StateKey key) { MarkModified(goals.Remove(key)); }

void PlannerAgent::ClearGoals() {
  // Asked before the clear, since afterwards the goals are empty in any case.
  MarkModified(!goals.Empty());
  goals.Clear();
}

void PlannerAgent::AddWorldState(std::string_view key, bool value) {
  MarkModified(worldState.Add(key, value));
}

void PlannerAgent::SetWorldState(StateKey key, bool value) {
  MarkModified(worldState.Set(key, value));
}

// --- Actions, resolver, listeners ----------------------------------------------------------------

void PlannerAgent::AddAction(PlannerAction& action) {
  // OnFirstFrame also offers actions that may have been added by hand, so a repeat must be
  // harmless.
  const bool known = std::any_of(actions.begin(), actions.end(),
                                 [&](const Ref<PlannerAction>& a) { return a == &action; });
  if (known) return;
  actions.emplace_back(&action);
  // A plan uses each action at most once: with room for all of them, planning never allocates.
  const std::size_t count = actions.size();
  searchActions.reserve(count);
  searchSources.reserve(count);
  plan.reserve(count);
  planIndices.reserve(count);
}

void PlannerAgent::RemoveAction(PlannerAction& action) {
  // Aborting comes first so that an action already started still gets its OnExecutionEnd.
  if (CurrentAction() == &action) AbortPlan();
  std::erase_if(actions, [&](const Ref<PlannerAction>& a) { return a == &action; });
}

void PlannerAgent::SetMotionResolver(MotionResolver* value) {
  resolver = value;
  // A resolver that is also a component is watched through a Ref and ignored once destroyed. Any
  // other kind is used as given, so its owner must replace it here before it dies.
  Component* component = dynamic_cast<Component*>(value);
  resolverLife = Ref<Component>(component);
  resolverWatched = component != nullptr;
}

MotionResolver* PlannerAgent::Resolver() const {
  if (resolverWatched && (!resolverLife || resolverLife->IsDestroyRequested())) return nullptr;
  return resolver;
}

PlanSubscriptions PlannerAgent::AddPlanListener(PlanListener& listener) {
  PlanSubscriptions subscriptions;
  // The callbacks hold the listener by reference, so it must outlive the returned subscriptions.
  subscriptions.Found = OnPlanFound.SubscribeScoped(
      [&listener](const WorldState& goal, PlanView found) { listener.OnPlanFound(goal, found); });
  subscriptions.Failed = OnPlanSearchFailed.SubscribeScoped(
      [&listener](const WorldState& goal) { listener.OnPlanSearchFailed(goal); });
  subscriptions.Finished =
      OnPlanFinished.SubscribeScoped([&listener] { listener.OnPlanFinished(); });
  return subscriptions;
}

// --- Planning ------------------------------------------------------------------------------------

// Packs the world state into bits (key i = bit i), the goal into a mask, and every usable action
// into a SearchAction. False when the goal names a key the world state lacks: no plan can hold it.
bool PlannerAgent::CompileProblem(SearchProblem& problem) {
  std::erase_if(actions, [](const Ref<PlannerAction>& a) { return !a; });
  const auto& keys = worldState.Entries();
  const int keyCount = std::min(static_cast<int>(keys.size()), PlanSearch::kMaxKeys);
  if (static_cast<int>(keys.size()) > keyCount && !warnedKeys) {
    warnedKeys = true;
    GetLog().Warning(Concat("Planner agent '", Name(), "': only the first ", keyCount,
                            " world-state keys are planned over"));
  }
  // Keys past the planning limit answer -1 just like absent ones, so an action with a precondition
  // on one is left out and an effect on one is skipped.
  const auto slotOf = [&](StateKey key) {
    const int index = worldState.IndexOf(key);
    return index < keyCount ? index : -1;
  };

  problem.Start = 0;
  for (int i = 0; i < keyCount; ++i)
    if (keys[static_cast<std::size_t>(i)].Value) problem.Start |= Bit(i);

  searchActions.clear();
  searchSources.clear();
  for (const Ref<PlannerAction>& ref : actions) {
    PlannerAction* action = ref.Get();
    if (!action || !action->IsActiveAndEnabled()) continue;
    // The reset must precede the check, because the check may set the area or other data for the
    // coming plan.
    action->ResetAction();
    if (!action->CheckProceduralPrecondition(*this)) continue;
    if (static_cast<int>(searchActions.size()) == PlanSearch::kMaxActions) continue;
    SearchAction compiled;
    compiled.Cost = action->Cost;
    if (!AddPairs(action->Preconditions(), slotOf, compiled.PreconditionMask,
                  compiled.PreconditionValues))
      continue;  // it asks about a key this agent does not have
    AddPairs(action->Effects(), slotOf, compiled.EffectMask, compiled.EffectValues);
    // Both lists grow together, so an index in the found plan leads back to its action through
    // searchSources.
    searchActions.push_back(compiled);
    searchSources.push_back(action);
  }
  problem.Actions = searchActions;

  problem.GoalMask = 0;
  problem.GoalValues = 0;
  return AddPairs(goals, slotOf, problem.GoalMask, problem.GoalValues);
}

bool PlannerAgent::MakePlan() {
  AbortPlan();
  SearchProblem problem;
  PlanSearch::Outcome outcome = PlanSearch::Outcome::NoPlan;
  // When compiling fails the search is skipped and planIndices keeps old content, which is not
  // read because the outcome stays NoPlan.
  if (CompileProblem(problem)) outcome = search.Find(problem, MaxSearchNodes, planIndices);
  if (outcome == PlanSearch::Outcome::NodeLimit && !warnedLimit) {
    warnedLimit = true;
    GetLog().Warning(
        Concat("Planner agent '", Name(), "': search stopped at ", MaxSearchNodes, " states"));
  }
  if (outcome != PlanSearch::Outcome::Found) {
    retryDelay = FailedPlanningDelay;
    OnPlanSearchFailed.Raise(goals);
    return false;
  }
  retryDelay = 0.f;
  for (int index : planIndices) plan.emplace_back(searchSources[static_cast<std::size_t>(index)]);
  OnPlanFound.Raise(goals, CurrentPlan());
  return true;
}

void PlannerAgent::AbortPlan() {
  PlannerAction* running = CurrentAction();
  // The plan is emptied and the executing flag cleared before OnExecutionEnd runs, so an abort
  // made from inside that callback can't end the action twice.
  plan.clear();
  planIndex = 0;
  if (running && running->IsExecuting()) {
    running->EndExecution();
    if (!running->IsDestroyRequested()) running->OnExecutionEnd();
  }
}

// --- Execution -----------------------------------------------------------------------------------

void PlannerAgent::OnFirstFrame() {
  std::vector<PlannerAction*> found;
  Object().GetComponentsInChildren<PlannerAction>(found, true);
  for (PlannerAction* action : found) AddAction(*action);
}

void PlannerAgent::OnFrame() {
  if (!HasPlan()) {
    // The coming plan is built from the present state, so only changes made after this point count
    // against it.
    modified = false;
    if (retryDelay > 0.f) {
      // With a delay of 0.5 and frames of 0.2 seconds, three frames are spent waiting (0.3, 0.1,
      // -0.1) and the fourth plans again.
      retryDelay -= GetTime().DeltaTime();
      return;
    }
    if (!MakePlan()) return;
  }
  Step();
}

void PlannerAgent::OnDisabled() { AbortPlan(); }

void PlannerAgent::Step() {
  PlannerAction* action = CurrentAction();
  if (!action || !action->IsActiveAndEnabled()) {
    AbortPlan();
    return;
  }
  if (!action->IsExecuting()) {
    if (!WalkToArea(*action)) return;
    // The clock is stamped before OnExecutionStart, so elapsed time is valid inside it. The first
    // Execute follows in the same frame. The area is not checked again once the action runs.
    action->BeginExecution();
    action->OnExecutionStart();
    OnActionStarted.Raise(*action);
    if (CurrentAction() != action || !action->IsExecuting()) return;  // a listener moved on
  }
  const ActionResult result = action->Execute(*this);
  if (result != ActionResult::Continue) Finish(*action, result);
}

// True when the action may start now; otherwise the agent waits, or the plan is over.
bool PlannerAgent::WalkToArea(PlannerAction& action) {
  if (action.IsInExecutionArea()) return true;
  if (!action.ExecutionAreaPosition() || !action.BodyTransform()) {
    AbortPlan();  // nowhere to walk to, or nobody to walk
    return false;
  }
  MotionResolver* walker = Resolver();
  if (!walker) return false;  // something else may still bring the body there
  const ActionResult result = walker->MoveAgentToActionArea(action);
  // The resolver may have dropped or replaced the plan during the call, in which case its answer
  // no longer concerns this action.
  if (CurrentAction() != &action) return false;
  if (result == ActionResult::Continue) return false;
  // Arriving is not enough if goals or world state were modified on the way: the plan may no
  // longer fit, so a new one is made.
  if (result == ActionResult::Break || modified) {
    AbortPlan();
    return false;
  }
  // The resolver's Complete is enough to start, even if the range test above would still fail.
  return true;
}

void PlannerAgent::Finish(PlannerAction& action, ActionResult result) {
  // Clearing the flag first keeps a later AbortPlan, from a listener or from below, from calling
  // OnExecutionEnd a second time.
  action.EndExecution();
  action.OnExecutionEnd();
  if (result == ActionResult::Complete)
    for (const WorldState::Entry& effect : action.Effects().Entries())
      SetWorldState(effect.Key, effect.Value);
  OnActionFinished.Raise(action, result);
  if (CurrentAction() != &action) return;  // a listener dropped the plan
  if (result == ActionResult::Break) {
    AbortPlan();
    return;
  }
  Advance();
}

void PlannerAgent::Advance() {
  ++planIndex;
  if (!HasPlan()) {
    // Resets the used-up plan before the event, so listeners find the agent without one.
    AbortPlan();
    OnPlanFinished.Raise();
    return;
  }
  PlannerAction* next = CurrentAction();
  // The world may have changed since planning, so the next action is checked again, this time
  // without ResetAction. After an abort here the next frame can plan at once, since a found plan
  // left retryDelay at zero.
  if (modified || !next || !next->IsActiveAndEnabled() || !next->CheckProceduralPrecondition(*this))
    AbortPlan();
}

}  // namespace sj
