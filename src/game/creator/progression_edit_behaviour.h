// The creator's level controls: next, previous and go to a typed level number. The number is
// stored at once; with RebuildLevel the level on screen is also completed, so the chosen level
// is built straight away and the start screen waits on it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class UiInputField;

// Rules:
// - Go-to takes only a whole number ("7", " 7 "); anything else changes nothing. The field is
//   emptied either way. The level manager refuses numbers below 1.
// - Without RebuildLevel the new number takes effect at the next level preparation.
class ProgressionEditBehaviour : public Component {
 public:
  Ref<UiInputField> LevelInputField;
  bool RebuildLevel = false;

  void OnFirstFrame() override;
  void OnNextLevelClick();
  void OnPreviousLevelClick();
  void OnGoToLevelClick();

 private:
  void Jumped();
};

}  // namespace sj
