// PerfectBehaviour: a boxer's perfect-punch meter. Every boxer carries one and its BoxerBehaviour
// names it; for now it is only that place on the boxer, and the meter that fills with punches and
// releases the slow-motion throw lands with the perfect punch.
#pragma once

#include "platform/core/component.h"

namespace sj {

class PerfectBehaviour : public Component {};

}  // namespace sj
