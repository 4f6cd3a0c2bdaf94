// DoublePointIntervalComponent: a piece template's own beginning, pivot and ending points, set
// by hand where the children's names do not give them. The positioners prefer it to the
// names whenever its pivot is set.
#pragma once

#include "game/generation/double_point_interval.h"
#include "platform/core/component.h"

namespace sj {

class DoublePointIntervalComponent : public Component {
 public:
  // Set on the template: the three points (a missing one is filled in from the names).
  DoublePointInterval interval;

  const DoublePointInterval& Interval() const { return interval; }
};

}  // namespace sj
