// TutorialPanel: the level-1 tutorial. Opened when level 1 starts, it demands a right punch, a
// left punch, a straight punch, a backflip and any punch, one at a time, each with its hint
// screen; meanwhile it is the gate the player's controller asks before it walks, punches or
// backflips, and tells after each action. It teaches without punishing: while a hint waits the
// enemies hold still, and the player's health shows. Outside level 1, and once it is complete,
// all is open.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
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
// - The sequence runs once per run of the game: opened again (level 1 after a loss), the screen
//   closes itself at once. Any close sets Complete, stops the sequence and closes its hint.
// - From each step's hint opening until its gesture is made the enemies are held
//   (HoldEnemies(true)); they are let go (HoldEnemies(false)) as the gesture is made or the
//   screen closes, exactly once per hold. The sequence shows the player's health as it begins.
class TutorialPanel : public PanelBase {
 public:
  // Read by everyone, written by the tutorial (and by tests).
  TutorialState State = TutorialState::WaitingToOpen;
  // The hint screen of each step, set by the scene.
  Ref<PanelBase> LeftPunchTutorial;
  Ref<PanelBase> RightPunchTutorial;
  Ref<PanelBase> StraightPunchTutorial;
  Ref<PanelBase> BackflipTutorial;
  Ref<PanelBase> LastPunchTutorial;
  // Halts the player's walking at each step; set by the scene, which knows the player.
  std::function<void()> StopPlayer;
  // Shows the player's health bar; set by the scene.
  std::function<void()> ShowPlayerHealth;
  // Holds the enemies of the part being played (true: no punches, no closing in) or lets them go
  // again (false); set by the scene, which knows the enemies.
  std::function<void(bool hold)> HoldEnemies;

  bool IsTutorialAlreadyPlayed() const { return isTutorialAlreadyPlayed; }
  // Whether the enemies are held now.
  bool AreEnemiesHeld() const { return enemiesHeld; }

  bool CanMove() const;
  bool CanLeftPunch() const;
  bool CanRightPunch() const;
  bool CanStraightPunch() const;
  bool CanBackflip() const;

  void OnLeftPunch();
  void OnRightPunch();
  void OnStraightPunch();
  void OnBackflip();

 protected:
  void OnInit() override;
  void OnOpen() override;
  void OnClose() override;

 private:
  Routine RunSequence();
  Routine Step(TutorialState waiting, Ref<PanelBase> hint, float delayAfter);
  void CloseHints();
  bool IsActionAlwaysAllowed() const;
  bool Allows(TutorialState waiting) const;
  void Perform(TutorialState waiting, bool anyPunchCounts);
  void Hold(bool hold);

  float initalDelay = 2.f;           // seconds before the first step
  float delayBetweenPunches = 1.5f;  // seconds between steps
  bool isTutorialAlreadyPlayed = false;
  bool enemiesHeld = false;
  RoutineHandle sequence;
};

}  // namespace sj
