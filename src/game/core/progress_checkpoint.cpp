#include "game/core/progress_checkpoint.h"

#include "platform/core/scene.h"

namespace sj {
namespace {

struct CheckpointState {
  Event<std::string_view> Reached;
};

}  // namespace

Event<std::string_view>& ProgressCheckpoints(Scene& scene) {
  return scene.PerScene<CheckpointState>().Reached;
}

void ReachProgressCheckpoint(Scene& scene, std::string_view name) {
  ProgressCheckpoints(scene).Raise(name);
}

}  // namespace sj
