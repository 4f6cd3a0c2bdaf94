// Test data: one arena part on a 10 x 20 floor with one of each level object (glass pane,
// bouncy block, bridge, two pushables, piñata), for the tests that build or recolour them.
#pragma once

#include <glm/vec3.hpp>

#include "content/levels/level_template.h"

namespace sj::testing_support {

inline LevelTemplateData EveryLevelObject() {
  LevelPartData part;
  part.Floors.push_back({.Position = {0.f, 0.f, 0.f}, .Size = {10.f, 1.f, 20.f}});
  part.Beginning = glm::vec3(0.f, 0.f, -10.f);
  part.Ending = glm::vec3(0.f, 0.f, 10.f);
  part.GlassPanes.push_back({{0.f, 0.f, 2.f}, {4.f, 2.f, 0.1f}, 0.f});
  part.BouncyBlocks.push_back({{-4.f, 0.f, 0.f}, {1.f, 0.6f, 1.f}, 90.f});
  part.Bridges.push_back({{{0.f, -0.3f, 6.f}, {1.4f, 0.3f, 4.f}, 0.f}, {}});
  part.Pushables.push_back({{2.f, 0.f, -2.f}, {1.f, 1.f, 1.f}, 0.f});
  part.Pushables.push_back({{-2.f, 0.f, -2.f}, {0.8f, 1.2f, 0.8f}, 0.f});
  part.Pinata = ObjectPlace{{0.f, 1.f, 4.f}, {1.f, 1.f, 1.f}, 0.f};
  LevelTemplateData level;
  level.Name = "objects";
  level.Parts.push_back(part);
  return level;
}

}  // namespace sj::testing_support
