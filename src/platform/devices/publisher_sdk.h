// The publisher's SDK, reached through one static facade. Only the end-of-game report exists so
// far, and it is written to the scene's log as one line; the cohort, ads and consent calls join
// it with the feature switches. The player (a loss) and the level controller (a win) call it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sj {

class Scene;

class PublisherSdk {
 public:
  using EventProperties = std::map<std::string, std::string>;

  // End-of-game analytics: "game finished: completed=<bool> score=<n> level=<text>", followed by
  // " key=value" for every property.
  static void ReportGameFinished(Scene& scene, bool levelComplete, int score,
                                 std::string_view levelNumber,
                                 const EventProperties& eventProperties = {});
};

}  // namespace sj
