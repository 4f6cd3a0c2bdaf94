// ConfirmPanel: the question a screen asks before it throws progress away (the testers' jump back
// to level 1, the cohort screen's reset of the whole store). Only "yes" runs what was asked for;
// "no", or any other close, drops it. Content lays it out; the screens ask through AskFirst.
#pragma once

#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class Scene;
class UiText;

// Rules:
// - Ask shows the question and keeps the action; a new question replaces one not yet answered.
// - OnYesClick closes the screen and then runs the kept action once; OnNoClick and every other
//   close drop it unrun. Without a question yes does nothing.
class ConfirmPanel : public PanelBase {
 public:
  // Set by the layout.
  Ref<UiText> QuestionText;

  void Ask(std::string question, std::function<void()> onYes);
  void OnYesClick();
  void OnNoClick();
  // Whether an action waits for its answer.
  bool IsAsking() const { return static_cast<bool>(pending); }
  const std::string& Question() const { return question; }

 protected:
  void OnClose() override;

 private:
  std::string question;
  std::function<void()> pending;
};

// Asks the scene's confirmation screen before `action`. Without one the action is not run (and a
// line says so): nothing throws progress away unasked.
void AskFirst(Scene& scene, std::string question, std::function<void()> action);

}  // namespace sj
