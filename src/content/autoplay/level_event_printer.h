// Prints one line per level event ("OnLevelInit level=1"; the start names the level template:
// "OnLevelStart level=3 template=bridge_corner") so a headless run shows the level loop as it
// happens; scripts grep these lines. The app places it beside the level manager.
#pragma once

#include <array>
#include <iosfwd>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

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
  void PrintTemplate(std::ostream& out);

  std::ostream* output = nullptr;
  std::array<Subscription, 10> subscriptions;  // all empty until a level manager is found
};

}  // namespace sj
