// StoredValueEvent: what a stored switch raises with its new on/off state. Screens and managers
// attach their listeners where the scene is built (the template builders), before the switch is
// created, so they also hear the state it comes up with.
#pragma once

#include "platform/core/event.h"

namespace sj {

using StoredValueEvent = Event<bool>;

}  // namespace sj
