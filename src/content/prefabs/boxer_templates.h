// The boxer templates: the player's boxer with its third-person camera rig, the enemy boxer with
// a health bar floating over it, and the big enemy that grows when its arena part starts. Each is
// the standard boxer body under the shared boxer model (hub, health, movement, glove seams, death
// camera, perfect meter) dressed in the game's low-poly look: the player blue, enemies red.
// Scenes register them by name and instantiate them into their arena parts.
#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "platform/core/object_template.h"

namespace sj {

class BoxerBehaviour;
class BoxerHealthBehaviour;
class HealthBarBehaviour;
class MovementBehaviour;
class MovementController;
class RagdollBehaviour;
class Scene;
class SceneObject;
class ThirdPersonCameraBehaviour;
class VirtualCamera;

inline constexpr std::string_view kPlayerBoxerTemplate = "Player Boxer";
inline constexpr std::string_view kEnemyBoxerTemplate = "Enemy Boxer";
inline constexpr std::string_view kBigEnemyBoxerTemplate = "Big Enemy Boxer";

// The colours of one boxer, by the body's colour slots.
struct BoxerLook {
  glm::vec4 Skin{1.f};
  glm::vec4 Shorts{1.f};
  glm::vec4 Gloves{1.f};
  glm::vec4 Shoes{1.f};
  glm::vec4 Trim{1.f};  // the waistband, the gloves' cuffs
};

BoxerLook PlayerBoxerLook();
BoxerLook EnemyBoxerLook();
BoxerLook BigEnemyBoxerLook();

// Tuning of the big enemy's scaler.
inline constexpr float kBigEnemyScale = 1.8f;
inline constexpr float kBigEnemyHealthScale = 2.f;

// The scene's boxer templates, made once per scene and registered in its TemplateRegistry under
// the names above (they live as long as the scene).
struct BoxerTemplates {
  ObjectTemplate PlayerBoxer;
  ObjectTemplate EnemyBoxer;
  ObjectTemplate BigEnemyBoxer;
};
const BoxerTemplates& RegisterBoxerTemplates(Scene& scene);

// The pieces of one boxer made from these templates, found under its root. The camera rig is
// only on the player's boxer (null otherwise).
struct BoxerParts {
  SceneObject* Root = nullptr;
  BoxerBehaviour* Boxer = nullptr;
  BoxerHealthBehaviour* Health = nullptr;
  HealthBarBehaviour* HealthBar = nullptr;
  MovementBehaviour* Movement = nullptr;
  MovementController* Controller = nullptr;
  RagdollBehaviour* Ragdoll = nullptr;
  ThirdPersonCameraBehaviour* CameraPivot = nullptr;
  VirtualCamera* FollowCamera = nullptr;
};
BoxerParts FindBoxerParts(SceneObject& boxerRoot);

}  // namespace sj
