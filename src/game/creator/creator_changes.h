// What the creator tools changed, as one plain line per edit ("creator: level jump 5"). Every
// creator component reports here; headless runs print the lines and tests read them.
#pragma once

#include <string>

#include "platform/core/event.h"

namespace sj {

class Scene;

struct CreatorChanges {
  Event<const std::string&> OnChange;
};
CreatorChanges& CreatorChangesOf(Scene& scene);

// Raises "creator: " + what on the scene's creator changes.
void ReportCreatorChange(Scene& scene, const std::string& what);

}  // namespace sj
