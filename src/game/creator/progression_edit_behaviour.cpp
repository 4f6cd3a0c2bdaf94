/*
 * Moves the level number through the level manager and then runs Jumped, which reports the result
 * and may complete the level on screen. A typed number passes through WholeNumber first, and text
 * it rejects ends the click before any jump.
 */
#include "game/creator/progression_edit_behaviour.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/level_manager.h"
#include "game/creator/creator_changes.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

std::optional<int> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The parse stops at the first character it cannot use, so it must also have reached the end of
  // the text: "7a" yields 7 but is refused. A number too large for int sets the error. "-3" does
  // parse and is left to the level manager.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

void ProgressionEditBehaviour::OnFirstFrame() {
  if (UiInputField* field = LevelInputField.Get()) field->SetTextWithoutNotify("");
}

void ProgressionEditBehaviour::OnNextLevelClick() {
  if (LevelManager* levels = LevelManager::Instance(GetScene())) levels->GoToNextLevelImmediate();
  Jumped();
}

void ProgressionEditBehaviour::OnPreviousLevelClick() {
  if (LevelManager* levels = LevelManager::Instance(GetScene())) levels->GoToPreviousLevelImmediate();
  Jumped();
}

void ProgressionEditBehaviour::OnGoToLevelClick() {
  UiInputField* field = LevelInputField.Get();
  if (!field) return;
  const std::optional<int> number = WholeNumber(field->Text());
  // Cleared only after parsing, because the number is read from this text.
  field->SetText("");
  if (!number) return;
  if (LevelManager* levels = LevelManager::Instance(GetScene())) levels->GoToLevelImmediate(*number);
  Jumped();
}

void ProgressionEditBehaviour::Jumped() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  // The level is read back from the manager, so after a refused number the line names the level
  // that stayed.
  ReportCreatorChange(GetScene(), "level jump " + std::to_string(levels->Level()));
  if (RebuildLevel) levels->CompleteLevel();
}

}  // namespace sj
