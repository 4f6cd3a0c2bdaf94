// EndlessGenerationManagerModifier: keeps generating while the manager's end point is closer
// than Distance to the TargetManager's target, so pieces always lie ahead of a moving player.
#pragma once

#include <algorithm>
#include <cmath>

#include "game/generation/generation_manager_modifier.h"

namespace sj {

// Rules:
// - Every frame: while the end point is nearer than Distance to the target, generate.
// - A generation that does not move the end point ends the frame's generating (nothing would
//   ever carry it out of reach), and one frame generates at most MAX_GENERATIONS_PER_FRAME.
class EndlessGenerationManagerModifier : public GenerationManagerModifier {
 public:
  static constexpr float MAX_REASONABLE_DISTANCE = 10000.f;
  static constexpr int MAX_GENERATIONS_PER_FRAME = 64;

  float Distance() const { return _distance; }
  // Clamped to 0..MAX_REASONABLE_DISTANCE; a value that is not a number is refused.
  void SetDistance(float value) {
    if (!std::isnan(value)) _distance = std::clamp(value, 0.f, MAX_REASONABLE_DISTANCE);
  }

  void OnFrame() override;

 private:
  float _distance = 100.f;
};

}  // namespace sj
