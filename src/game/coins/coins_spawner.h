// CoinsSpawner: lays the arena coins of a level in one to three side-by-side lines from From to
// To, on its first frame. How many lines comes from the level number of the enclosing level, so
// a level always looks the same. The level builder (content/) puts one at each coin place.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

struct ObjectTemplate;

// Rules:
// - The line count is drawn (1..3) from a generator seeded with the level number of the nearest
//   LevelInfo above the spawner (level 0 without one).
// - Along a line of length L, coins stand every distanceBetweenCoins from From while k < L / d:
//   From itself gets a coin, To does not. Each line is shifted sideways by its offset along the
//   spawner's local x.
// - Coins are children of the spawner. Without a template, ends or a sane spacing (a positive
//   finite number), nothing is laid out and one log line says why; a line never holds more
//   than MAX_COINS_PER_LINE coins.
class CoinsSpawner : public Component {
 public:
  static constexpr int MAX_COINS_PER_LINE = 256;

  // Set on the component.
  const ObjectTemplate* CoinTemplate = nullptr;
  Ref<SceneObject> From;
  Ref<SceneObject> To;
  float distanceBetweenCoins = 0.5f;

  void OnFirstFrame() override;

  // 1, 2 or 3: the same for the same level number.
  static int LineCountForLevel(int level);
  // How many coins one line of this length holds at this spacing.
  static int CoinsPerLine(float length, float spacing);

 private:
  void SpawnLine(float sideOffset);
  int LevelNumber() const;
};

}  // namespace sj
