#include "content/scene_builder.h"

#include "content/showcase_scene.h"
#include "platform/scene.h"

namespace sj {

std::vector<std::string> SceneNames() { return {"showcase", "game"}; }

bool BuildScene(Scene& scene, const SceneOptions& options, std::string& error) {
  if (options.Name == "showcase") {
    BuildShowcaseScene(scene);
    return true;
  }
  if (options.Name == "game") {
    // The game's own scene is not built yet: an empty world runs.
    return true;
  }
  error = "unknown scene '" + options.Name + "' (known: ";
  const auto names = SceneNames();
  for (std::size_t i = 0; i < names.size(); ++i) error += (i ? ", " : "") + names[i];
  error += ")";
  return false;
}

}  // namespace sj
