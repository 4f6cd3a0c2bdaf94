// The game's experiments in the scene: every cohort test with its cohort name, the validated
// switches, and the cohort list handed to the publisher SDK. Also prints the features in force.
#pragma once

#include <string>
#include <vector>

namespace sj {

class Scene;
class Transform;

// The cohort names in the order the debug picker lists them ("none" first: no experiment).
const std::vector<std::string>& GameCohortNames();

// Places the tests under `parent` and gives the SDK the cohort names. After the screens: the
// validated switches set theirs as they are created.
void PlaceCohortTests(Scene& scene, Transform& parent);

// One line naming the cohort and every switch that is on ("features: cohort=none ...").
std::string FeaturesInForce(Scene& scene);

}  // namespace sj
