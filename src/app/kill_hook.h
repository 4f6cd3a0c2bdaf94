// The testers' kill hook behind --kill-at NAME: stops the process with SIGKILL the first time
// the game reaches the named progress checkpoint (game/core/progress_checkpoint.h), as a power
// cut would, so a test can read the store back. Development builds only; the app installs it.
#pragma once

#include <string>

namespace sj {

class Scene;

// Nothing happens for an empty name. Prints "kill-at: NAME" just before the kill.
void InstallKillHook(Scene& scene, const std::string& checkpointName);

}  // namespace sj
