// DestructibleGlass: marks a pane of breakable glass. A flying glove that strikes an object
// carrying it keeps flying (the pane breaks instead of stopping the glove). For now it is only
// the marker; the breaking itself lands with the breakable level objects.
#pragma once

#include "platform/core/component.h"

namespace sj {

class DestructibleGlass : public Component {};

}  // namespace sj
