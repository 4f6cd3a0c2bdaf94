#include "game/generation/template_bounded_field_instantiator.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/generation/level_label.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

int TemplateBoundedFieldInstantiator::Instantiate() {
  Scene& scene = GetScene();
  const std::vector<Transform*> children = GetTransform().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) scene.Destroy((*it)->Object());
  if (!template_ || quantity <= 0) return 0;
  Random& random = scene.GetRandom();
  const glm::vec3 origin = GetTransform().Position();
  const glm::vec3 low = bounds.Min();
  const glm::vec3 high = bounds.Max();
  const glm::quat identity(1.f, 0.f, 0.f, 0.f);
  for (std::int32_t i = 0; i < quantity; ++i) {
    const glm::vec3 offset(random.Range(low.x, high.x), random.Range(low.y, high.y),
                           random.Range(low.z, high.z));
    scene.Instantiate(*template_, origin + offset, identity, &GetTransform());
  }
  GetLog().Info(Concat("scattered: ", quantity, " ", template_->Name, " in a ", bounds.Size.x, "x",
                       bounds.Size.z, " field (", LevelLabel(Object()), ")"));
  return quantity;
}

}  // namespace sj
