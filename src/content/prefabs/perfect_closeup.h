// The player's perfect punch in the game: PlayerPerfectBehaviour on the player's boxer and the
// close-up camera rig its cinematic cuts to, an over-the-shoulder view under the follow camera's
// pivot, kept off until the perfect throw flies.
#pragma once

namespace sj {

class PlayerBehaviour;
class SceneObject;
class ThirdPersonCameraBehaviour;

// Priority of the close-up camera: above the follow camera (10) while it is switched on.
inline constexpr int kPerfectCloseupPriority = 30;

// Builds the close-up rig under `playerRoot`'s camera pivot and puts the perfect behaviour beside
// `player`; returns the rig (null when the boxer has no camera pivot: then the cinematic runs
// without a close-up).
ThirdPersonCameraBehaviour* GivePlayerPerfect(SceneObject& playerRoot, PlayerBehaviour& player);

}  // namespace sj
