// Prints one line per level event ("OnLevelInit level=1") so a headless run shows the level
// loop as it happens; scripts grep these lines. The app places it beside the level manager.
#pragma once

#include <array>
#include <iosfwd>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class LevelManager;

class LevelEventPrinter : public Component {
 public:
  // Where the lines go; stdout unless a test hands in its own stream (which must outlive this).
  void SetOutput(std::ostream& stream) { output = &stream; }

  void OnEnabled() override;
  // Catches a level manager made after this printer in the same frame.
  void OnFirstFrame() override;
  void OnDisabled() override;

 private:
  void Subscribe();

  std::ostream* output = nullptr;
  Ref<LevelManager> levelManager;
  std::array<EventToken, 10> tokens{};
};

}  // namespace sj
