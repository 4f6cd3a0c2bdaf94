// Prints what the skins do as plain lines for headless runs: each skin applied with the level it
// is for, and the start and end of every blend ("skin blend start: Arctic -> Jungle 1.00s").
#pragma once

#include <iosfwd>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

class SkinEventPrinter : public Component {
 public:
  // Lines go here (stdout when null); tests point it at a string stream.
  std::ostream* Output = nullptr;

  // Subscribes as soon as the skins manager exists (it sits on the same object, added first).
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void Subscribe();
  std::ostream& Out() const;
  Subscription applied;
  Subscription blendStart;
  Subscription blendEnd;
};

}  // namespace sj
