#include "game/screens/tutorial_panel.h"

#include "game/core/level_manager.h"

namespace sj {

void TutorialPanel::OnInit() { State = TutorialState::WaitingToOpen; }

void TutorialPanel::OnOpen() {
  if (isTutorialAlreadyPlayed) {
    Close();
    return;
  }
  sequence = StartRoutine(RunSequence());
}

// A sequence left running would close the gates again after its next pause.
void TutorialPanel::OnClose() {
  State = TutorialState::Complete;
  StopRoutine(sequence);
  CloseHints();
  Hold(false);
}

Routine TutorialPanel::RunSequence() {
  State = TutorialState::WaitingToOpen;
  isTutorialAlreadyPlayed = true;
  // The player sees what the enemies' blows cost while learning.
  if (ShowPlayerHealth) ShowPlayerHealth();
  co_await WaitSeconds{initalDelay};
  co_await Step(TutorialState::WaitingForRightPunch, RightPunchTutorial, delayBetweenPunches);
  co_await Step(TutorialState::WaitingForLeftPunch, LeftPunchTutorial, delayBetweenPunches);
  co_await Step(TutorialState::WaitingForStraightPunch, StraightPunchTutorial, delayBetweenPunches);
  co_await Step(TutorialState::WaitingForBackflip, BackflipTutorial, delayBetweenPunches);
  co_await Step(TutorialState::WaitingForAnyPunch, LastPunchTutorial, 0.f);
  State = TutorialState::Complete;
  Close();
}

// The player cannot walk away while a hint waits, so the enemies may not close in or strike
// either: reading a hint costs nothing.
Routine TutorialPanel::Step(TutorialState waiting, Ref<PanelBase> hint, float delayAfter) {
  if (StopPlayer) StopPlayer();
  Hold(true);
  State = waiting;
  if (PanelBase* panel = hint.Get()) panel->Open();
  co_await WaitUntil{[this] { return State == TutorialState::ActionPerformed; }};
  Hold(false);
  if (PanelBase* panel = hint.Get()) panel->Close();
  if (delayAfter > 0.f) co_await WaitSeconds{delayAfter};
}

void TutorialPanel::Hold(bool hold) {
  if (hold == enemiesHeld) return;
  enemiesHeld = hold;
  if (HoldEnemies) HoldEnemies(hold);
}

void TutorialPanel::CloseHints() {
  // Closes all five because the step that was interrupted is not recorded.
  for (const Ref<PanelBase>* hint : {&LeftPunchTutorial, &RightPunchTutorial,
                                     &StraightPunchTutorial, &BackflipTutorial, &LastPunchTutorial})
    if (PanelBase* panel = hint->Get()) panel->Close();
}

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
  // While any punch is awaited the backflip gate is open too, though a backflip does not finish
  // that step.
  if (State == TutorialState::WaitingForAnyPunch || State == TutorialState::Complete) return true;
  const LevelManager* levels = LevelManager::Instance(GetScene());
  return !levels || levels->Level() != 1;
}

bool TutorialPanel::Allows(TutorialState waiting) const {
  return State == waiting || IsActionAlwaysAllowed();
}

// In WaitingForLeftPunch a right punch changes nothing; in WaitingForAnyPunch the same punch
// completes the step. Reports on other levels are ignored unless a step is waiting.
void TutorialPanel::Perform(TutorialState waiting, bool anyPunchCounts) {
  const bool matches =
      State == waiting || (anyPunchCounts && State == TutorialState::WaitingForAnyPunch);
  if (matches) State = TutorialState::ActionPerformed;
}

}  // namespace sj
