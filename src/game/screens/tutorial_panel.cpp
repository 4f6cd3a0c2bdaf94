#include "game/screens/tutorial_panel.h"

#include "game/core/level_manager.h"

namespace sj {

bool TutorialPanel::CanMove() const {
  return State == TutorialState::WaitingToOpen || State == TutorialState::ActionPerformed ||
         State == TutorialState::Complete;
}

bool TutorialPanel::CanLeftPunch() const { return Allows(TutorialState::WaitingForLeftPunch); }
bool TutorialPanel::CanRightPunch() const { return Allows(TutorialState::WaitingForRightPunch); }
bool TutorialPanel::CanStraightPunch() const {
  return Allows(TutorialState::WaitingForStraightPunch);
}
bool TutorialPanel::CanBackflip() const { return Allows(TutorialState::WaitingForBackflip); }

void TutorialPanel::OnLeftPunch() { Perform(TutorialState::WaitingForLeftPunch, true); }
void TutorialPanel::OnRightPunch() { Perform(TutorialState::WaitingForRightPunch, true); }
void TutorialPanel::OnStraightPunch() { Perform(TutorialState::WaitingForStraightPunch, true); }
// A backflip is no punch: the last step does not take it.
void TutorialPanel::OnBackflip() { Perform(TutorialState::WaitingForBackflip, false); }

bool TutorialPanel::IsActionAlwaysAllowed() const {
  if (State == TutorialState::WaitingForAnyPunch || State == TutorialState::Complete) return true;
  const LevelManager* levels = LevelManager::Instance(GetScene());
  return !levels || levels->Level() != 1;
}

bool TutorialPanel::Allows(TutorialState waiting) const {
  return State == waiting || IsActionAlwaysAllowed();
}

void TutorialPanel::Perform(TutorialState waiting, bool anyPunchCounts) {
  const bool matches =
      State == waiting || (anyPunchCounts && State == TutorialState::WaitingForAnyPunch);
  if (matches) State = TutorialState::ActionPerformed;
}

}  // namespace sj
