// Puts props at an arena's place points: each point gets at most one object, drawn from a
// chance table of templates, up to a generated count. Placed in the level templates, it acts
// only in the newer level set (the level settings' UseNewLevels).
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/generation/object_chance_array.h"
#include "game/generation/scene_object_chance_array_asset.h"
#include "game/utilities/generative.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class SceneObject;

// Rules:
// - On its first frame the asset's table (when an asset is set) replaces chanceArray; then, with
//   UseNewLevels on, it places; off (or with no level settings in the scene) nothing is placed.
// - Instantiate() generates the count; with no place points one object goes at the placer's own
//   position, else objects go at points picked at random among those not used yet, each at its
//   point's position and rotation, until the count is reached or the points run out.
// - A draw that gives no template (an empty table) places nothing and still uses up its point.
// - Objects are children of the placer; a place point destroyed meanwhile is passed over.
class ObjectsPlacer : public Component {
 public:
  // Set on the component.
  IntGenerative genetartionCount = IntGenerative::Fixed(1);
  SceneObjectChanceArray chanceArray;
  std::shared_ptr<const SceneObjectChanceArrayAsset> chanceArrayAsset;
  // The points are these objects' transforms, in order.
  std::vector<Ref<SceneObject>> placePoints;

  void OnFirstFrame() override;

  // Gives the number of objects placed.
  int Instantiate();
  // Made at `position` with identity rotation under the placer; null for no template.
  virtual SceneObject* Instantiate(const ObjectTemplate* objectTemplate, const glm::vec3& position);
};

}  // namespace sj
