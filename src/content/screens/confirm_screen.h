// The testers' confirmation screen of development builds: a question over the whole screen with
// "yes" and "cancel", on a canvas above the cohort screens. The level's jump back to level 1 and
// the cohort screen's reset ask through it before they throw progress away.
#pragma once

namespace sj {

class ConfirmPanel;
class Scene;

// The scene's confirmation screen, built the first time it is asked for.
ConfirmPanel& EnsureConfirmScreen(Scene& scene);

}  // namespace sj
