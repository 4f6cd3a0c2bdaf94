// ValidatedABTests: the features earlier experiments proved, switched on for everyone when the
// scene is made. The cohort tests apply later (on their first frame), so a matching test can
// still override one of these.
#pragma once

#include <functional>

#include "platform/core/component.h"

namespace sj {

class ValidatedABTests : public Component {
 public:
  // The screens' own validated switches (the win screen's award, the start screen's upgrades,
  // the coin counter), set by the scene that has those screens.
  std::function<void()> ApplyScreenSwitches;

  void OnCreated() override;
};

}  // namespace sj
