// PerfectBehaviour: a boxer's perfect-punch meter. Every boxer carries one (its BoxerBehaviour
// names it) but only the player's is filled: punches raise it, it drains while not full, and a
// full meter waits to be spent on the slow-motion perfect throw.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

class PerfectBehaviour : public Component {
 public:
  Event<> OnPerfectAvailable;  // the meter became full
  Event<> OnPerfectUsed;       // a full meter was spent

  float perfectDecreaseSpeed = 0.1f;  // drained per second of game time while not full

  // Raises the meter (clamped to 0..1); reaching full (above 0.999) announces it once.
  void AddPerfect(float value);
  // Spends a full meter. True unless a handler of OnPerfectUsed filled it again; true also
  // when there was nothing to spend.
  bool UsePerfect();
  float GetCurrentPerfectValue() const { return currentPerfectValue; }
  bool IsPerfectAvailable() const { return isPerfectAvailable; }

  void OnFrame() override;

 private:
  float currentPerfectValue = 0.f;
  bool isPerfectAvailable = false;
};

}  // namespace sj
