// The five world-state keys an enemy's planner reasons over, and their names: the agent stores
// each flag under its name, and the enemy's goal is one of them holding true. The enemy brain adds
// them; its actions declare their preconditions and effects over them.
#pragma once

#include <string_view>

namespace sj {

// The numbers are fixed: tuning data names the goal by them.
enum class BoxerStateName : int {
  HitPerformed = 0,
  RequireDodgeAction = 1,
  RequireRest = 2,
  CanBackflip = 3,
  KeepCloseToTarget = 4,
};

inline constexpr BoxerStateName kBoxerStateNames[] = {
    BoxerStateName::HitPerformed, BoxerStateName::RequireDodgeAction, BoxerStateName::RequireRest,
    BoxerStateName::CanBackflip, BoxerStateName::KeepCloseToTarget};

constexpr std::string_view BoxerStateKey(BoxerStateName name) {
  switch (name) {
    case BoxerStateName::HitPerformed: return "HitPerformed";
    case BoxerStateName::RequireDodgeAction: return "RequireDodgeAction";
    case BoxerStateName::RequireRest: return "RequireRest";
    case BoxerStateName::CanBackflip: return "CanBackflip";
    case BoxerStateName::KeepCloseToTarget: return "KeepCloseToTarget";
  }
  return "Unknown";
}

}  // namespace sj
