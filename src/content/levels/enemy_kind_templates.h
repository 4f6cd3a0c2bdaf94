// The enemy kinds as boxer templates: one per kind of assets/enemies/, registered under the
// kind's name: the standard enemy boxer in the kind's colours, scaled to its size when its arena
// part starts, with its brain (planner agent, EnemyBehaviour, the five actions) tuned by the kind.
// The brain takes the level's health and damage when its arena part initialises it.
#pragma once

#include <memory>
#include <vector>

#include "content/levels/enemy_kind.h"
#include "platform/core/component.h"
#include "platform/core/object_template.h"

namespace sj {

class Scene;

// On the root of a boxer made from an enemy kind's template: which kind it is.
class EnemyKindInfo : public Component {
 public:
  std::string Kind;
};

// Registers one template per kind of `roster` (and the boxer templates they build on) in the
// scene's registry; the templates live as long as the scene. Calling it again replaces them.
const std::vector<std::unique_ptr<ObjectTemplate>>& BuildEnemyKindTemplates(
    Scene& scene, const EnemyRoster& roster);

}  // namespace sj
