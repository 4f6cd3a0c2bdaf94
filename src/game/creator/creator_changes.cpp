/*
 * Keeps one change event per scene and raises it with the prefixed text of each edit.
 */
#include "game/creator/creator_changes.h"

#include "platform/core/scene.h"

namespace sj {

CreatorChanges& CreatorChangesOf(Scene& scene) { return scene.PerScene<CreatorChanges>(); }

void ReportCreatorChange(Scene& scene, const std::string& what) {
  CreatorChangesOf(scene).OnChange.Raise("creator: " + what);
}

}  // namespace sj
