// Prints the fight of the arena part being played as plain lines, so a headless run shows what
// happened: each enemy action as it starts ("enemy: Enemy 2 hit"), every blow on an enemy or on
// the player ("hit: Enemy 2 on the player damage=9 health=91") and every death ("down: Enemy 2",
// "down: the player, knocked out" or "fell off"). The game scene places it beside the level
// printer; it follows the current part as the level moves from part to part.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class BoxerHealthBehaviour;
class GloveLauncherBehaviour;
class LevelPartBehaviour;
class PlayerBehaviour;

class LevelFightPrinter : public Component {
 public:
  // Where the lines go; stdout unless a test hands in its own stream (which must outlive this).
  void SetOutput(std::ostream& stream) { output = &stream; }

  // A player that dies with its body this low fell off (floors stand at 0 or above).
  static constexpr float FELL_BELOW = -1.f;

  void OnFrame() override;
  void OnDisabled() override;

 private:
  struct Watched {
    std::string Name;
    Ref<BoxerHealthBehaviour> Health;
    float LastHealth = 0.f;
    bool Down = false;
    std::array<Ref<GloveLauncherBehaviour>, 2> Gloves;
    std::array<float, 2> Carried{};  // each glove's damage still undelivered, last frame
    Subscription ActionStarted;
    Subscription Died;
  };

  void Watch(LevelPartBehaviour& part);
  void ReportEnemies();
  void ReportPlayer();
  void ReportPlayerDown();
  // The enemy whose glove handed over its damage since the last frame; null when none did.
  const Watched* Striker();
  std::ostream& Out() const;

  std::ostream* output = nullptr;
  Ref<LevelPartBehaviour> part;  // the part watched
  Watched player;
  Ref<PlayerBehaviour> playerController;
  std::vector<Watched> enemies;  // filled once per part
};

}  // namespace sj
