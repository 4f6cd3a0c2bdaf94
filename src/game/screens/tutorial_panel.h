// TutorialPanel: the level-1 tutorial screen and, above all, the gate the player's controller
// asks before it walks, punches or backflips, and tells after each action. Outside level 1, and
// once the sequence is complete, every gate is open. For now it holds the state, the gates and
// the action reports; the timed sequence of hint screens lands with the tutorial itself.
#pragma once

#include <cstdint>

#include "platform/ui/panels.h"

namespace sj {

enum class TutorialState : std::int32_t {
  WaitingToOpen = 0,
  WaitingForLeftPunch = 1,
  ActionPerformed = 2,
  WaitingForBackflip = 3,
  WaitingForStraightPunch = 4,
  WaitingForRightPunch = 5,
  WaitingForAnyPunch = 6,
  Complete = 7,
};

// Rules:
// - CanMove is true while no step waits (WaitingToOpen, ActionPerformed, Complete); it does not
//   look at the level number.
// - Each punch / backflip gate is true while its step waits, or always when the level is not 1
//   (or no level manager says otherwise), or in WaitingForAnyPunch / Complete.
// - A report moves a waiting matching step to ActionPerformed; anything else is ignored.
class TutorialPanel : public PanelBase {
 public:
  // Read by everyone, written by the tutorial (and by tests).
  TutorialState State = TutorialState::WaitingToOpen;

  bool CanMove() const;
  bool CanLeftPunch() const;
  bool CanRightPunch() const;
  bool CanStraightPunch() const;
  bool CanBackflip() const;

  void OnLeftPunch();
  void OnRightPunch();
  void OnStraightPunch();
  void OnBackflip();

 private:
  bool IsActionAlwaysAllowed() const;
  bool Allows(TutorialState waiting) const;
  void Perform(TutorialState waiting, bool anyPunchCounts);
};

}  // namespace sj
