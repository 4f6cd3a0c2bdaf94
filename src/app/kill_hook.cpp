#include "app/kill_hook.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "game/core/progress_checkpoint.h"
#include "platform/core/scene.h"

namespace sj {

void InstallKillHook(Scene& scene, const std::string& checkpointName) {
  if (checkpointName.empty()) return;
  ProgressCheckpoints(scene).Subscribe([checkpointName](std::string_view reached) {
    if (reached != checkpointName) return;
    std::printf("kill-at: %s\n", checkpointName.c_str());
    std::fflush(stdout);
    // No handler, no flush, no destructor runs: the store keeps only what was committed.
    kill(getpid(), SIGKILL);
  });
}

}  // namespace sj
