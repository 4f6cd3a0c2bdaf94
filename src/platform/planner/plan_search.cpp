/*
 * Best-first search over world states packed into 64-bit words, where an action rewrites the bits
 * its effects name and adds its cost. Find seeds the heap with the start state, then pops the best
 * node, tests it against the goal and pushes a child for every applicable action not yet used on
 * that path. Nodes stay in one vector and the heap holds indices into it, so Push and PopBest must
 * order them alike. The closed set is reused between searches by means of a stamp, so
 * PrepareClosedSet has to run before the first MarkClosed.
 */
#include "platform/planner/plan_search.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sj {
namespace {

bool Holds(std::uint64_t state, std::uint64_t mask, std::uint64_t values) {
  return (state & mask) == (values & mask);
}

// Admissible and consistent: any state that still needs an action costs at least the cheapest.
float Heuristic(const SearchProblem& problem, std::uint64_t state, int depth, float cheapest) {
  // At depth 0 a start state that already meets the goal is not done: Find accepts only plans with
  // at least one action, and the estimate has to agree with that.
  const bool done = depth > 0 && Holds(state, problem.GoalMask, problem.GoalValues);
  return done ? 0.f : cheapest;
}

}  // namespace

bool PlanSearch::Before(const Node& a, const Node& b) const {
  if (a.Estimate != b.Estimate) return a.Estimate < b.Estimate;
  // Equal estimates are settled by action order, which keeps the result repeatable. With sequences
  // {0,2} and {0,1,3} two bytes are compared, and the second goes first because 1 < 2.
  const int common = std::min(a.Depth, b.Depth);
  const int order = std::memcmp(a.Sequence, b.Sequence, static_cast<std::size_t>(common));
  if (order != 0) return order < 0;
  return a.Depth < b.Depth;
}

bool PlanSearch::Push(const Node& node, int maxNodes) {
  if (static_cast<int>(nodes.size()) >= maxNodes) return false;
  nodes.push_back(node);
  open.push_back(static_cast<int>(nodes.size()) - 1);
  // std::push_heap keeps the "largest" on top, so the comparison is reversed.
  std::push_heap(open.begin(), open.end(), [this](int a, int b) {
    return Before(nodes[static_cast<std::size_t>(b)], nodes[static_cast<std::size_t>(a)]);
  });
  return true;
}

int PlanSearch::PopBest() {
  std::pop_heap(open.begin(), open.end(), [this](int a, int b) {
    return Before(nodes[static_cast<std::size_t>(b)], nodes[static_cast<std::size_t>(a)]);
  });
  const int best = open.back();
  open.pop_back();
  return best;
}

void PlanSearch::PrepareClosedSet(int maxNodes) {
  // A power of two lets MarkClosed wrap with a mask, and the doubling leaves free slots so its
  // probe loop ends. A limit of 100 gives 200, rounded up to 256 slots.
  const std::size_t wanted = std::bit_ceil(static_cast<std::size_t>(std::max(maxNodes, 8)) * 2);
  if (closed.size() < wanted) {
    closed.assign(wanted, ClosedSlot{0, 0, 0});
    stamp = 0;
  }
  if (++stamp == 0) {  // the stamp wrapped: forget every old slot once
    std::fill(closed.begin(), closed.end(), ClosedSlot{0, 0, 0});
    stamp = 1;
  }
}

// Answers false when the same state with the same actions used was expanded before: the first
// expansion came out of the heap earlier, so it was cheaper or equal and first in order.
bool PlanSearch::MarkClosed(const Node& node) {
  const std::size_t mask = closed.size() - 1;
  std::uint64_t hash = node.State * 0x9E3779B97F4A7C15ull ^ (node.Used + 0x632BE59BD9B4E019ull);
  hash ^= hash >> 29;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    ClosedSlot& slot = closed[i];
    if (slot.Stamp != stamp) {
      slot = ClosedSlot{node.State, node.Used, stamp};
      return true;
    }
    if (slot.State == node.State && slot.Used == node.Used) return false;
  }
}

PlanSearch::Outcome PlanSearch::Find(const SearchProblem& problem, int maxNodes,
                                     std::vector<int>& plan) {
  plan.clear();
  nodes.clear();
  open.clear();
  maxNodes = std::max(maxNodes, 1);
  nodes.reserve(static_cast<std::size_t>(maxNodes));
  open.reserve(static_cast<std::size_t>(maxNodes));
  PrepareClosedSet(maxNodes);

  const int actionCount = std::min(static_cast<int>(problem.Actions.size()), kMaxActions);
  float cheapest = 0.f;
  for (int i = 0; i < actionCount; ++i) {
    const float cost = std::max(problem.Actions[static_cast<std::size_t>(i)].Cost, 0.f);
    cheapest = i == 0 ? cost : std::min(cheapest, cost);
  }

  Node root{problem.Start, 0, 0.f, 0.f, 0, {}};
  root.Estimate = Heuristic(problem, root.State, 0, cheapest);
  Push(root, maxNodes);
  bool truncated = false;
  while (!open.empty()) {
    const Node node = nodes[static_cast<std::size_t>(PopBest())];
    if (node.Depth > 0 && Holds(node.State, problem.GoalMask, problem.GoalValues)) {
      plan.assign(node.Sequence, node.Sequence + node.Depth);
      return Outcome::Found;
    }
    // A node at full length could still be accepted as a goal above, but it gets no children.
    if (node.Depth >= kMaxPlanLength || !MarkClosed(node)) continue;
    for (int i = 0; i < actionCount; ++i) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      const SearchAction& action = problem.Actions[static_cast<std::size_t>(i)];
      if ((node.Used & bit) ||
          !Holds(node.State, action.PreconditionMask, action.PreconditionValues))
        continue;
      Node child = node;
      // Bits outside the effect mask survive. State 0101 with mask 0011 and values 0010 keeps 0100
      // and becomes 0110.
      child.State = (node.State & ~action.EffectMask) | (action.EffectValues & action.EffectMask);
      child.Used |= bit;
      // Negative costs count as zero, as they did for the cheapest cost, so an estimate never
      // falls along a path.
      child.Cost = node.Cost + std::max(action.Cost, 0.f);
      child.Sequence[child.Depth++] = static_cast<std::uint8_t>(i);
      child.Estimate = child.Cost + Heuristic(problem, child.State, child.Depth, cheapest);
      // A full node store does not end the search: nodes already open may still reach the goal.
      // Only if they don't is the answer NodeLimit instead of NoPlan.
      if (!Push(child, maxNodes)) truncated = true;
    }
  }
  return truncated ? Outcome::NodeLimit : Outcome::NoPlan;
}

}  // namespace sj
