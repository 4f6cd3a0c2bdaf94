// `--scene coins`: the game scene with the coin screens over it, played through on a timeline so
// a run (or a screenshot) shows each: the counter and the upgrade screen from the start, the
// coin award at DEMO_AWARD_AT seconds (its shower in flight soon after), closed at
// DEMO_AWARD_CLOSE_AT, then the upgrade screen again with the new balance.
#pragma once

#include <optional>

namespace sj {

class Scene;

inline constexpr float DEMO_AWARD_AT = 1.f;
inline constexpr float DEMO_AWARD_CLOSE_AT = 4.5f;

// `level` is the game scene's start level (the upgrade screen stays shut on level 1).
void BuildCoinScreensDemo(Scene& scene, std::optional<int> level);

}  // namespace sj
