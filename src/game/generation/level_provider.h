// LevelProvider: chooses the level template of each level number from its `levels` and, at their
// numbers, its `specialLevels`. A fresh provider plays the levels in list order, then always one
// of the least recently used half; a number keeps its template while the provider lives. The
// level controller holds one provider per template set and hands the one in force to the level
// generation manager.
#pragma once

#include <cstdint>
#include <vector>

#include "game/generation/piece_selection.h"
#include "game/generation/provider.h"
#include "game/generation/selector.h"
#include "game/generation/special_piece.h"
#include "platform/core/object_template.h"
#include "platform/core/random.h"

namespace sj {

class LevelProvider;

// Rules of the choice of level number k (numbers are filled in order, so asking for k fills
// every number below it first, in one pass):
// - The candidates are the special levels that apply to k (at From, then every Repeat after it
//   when Repeat > 0), or else all `levels`.
// - The never-chosen candidate that stands first in the list is taken; once every candidate was
//   chosen, one of the least recently chosen half (rounded down, at least the first) is drawn.
// - The draws come from a private random state seeded with RANDOM_SEED at every Initialize, so
//   the same provider state always yields the same sequence; the shared sequence is untouched.
// - A number of 0 or below gives none. Numbers above MAX_LEVEL_NUMBER are folded back into
//   1..MAX_LEVEL_NUMBER (with a warning), so a corrupt stored level never stalls the game.
class LevelSelector : public Selector<LevelProvider, const ObjectTemplate*> {
 public:
  static constexpr int RANDOM_SEED = 501;
  static constexpr std::int32_t MAX_LEVEL_NUMBER = 100000;

  void Initialize(LevelProvider& levelProvider) override;
  void InitRandomState();
  const ObjectTemplate* Select(std::int32_t level);
  // For the current level number.
  const ObjectTemplate* Select() override;
  // Not supported: throws std::logic_error (a level keeps its template for the whole run).
  void Reset() override;

 private:
  void Choose(std::int32_t number);

  Random::State randomState{};
  std::vector<PieceWithDistance> candidates;
};

// The level selector as set-up data: one selector, made anew by every Initialize.
class LevelSelectorAdapter
    : public SelectorAdapter<LevelSelector, LevelProvider, const ObjectTemplate*> {
 public:
  void Initialize(LevelProvider& provider) override;
  const ObjectTemplate* Select(std::int32_t level) { return Selector ? Selector->Select(level) : nullptr; }
  using SelectorAdapter::Select;
};

class LevelProvider : public Provider<LevelProvider, LevelSelectorAdapter, const ObjectTemplate*> {
 public:
  using LevelSelector = ::sj::LevelSelector;

  // Set on the component.
  std::vector<const ObjectTemplate*> levels;
  std::vector<SpecialPiece> specialLevels;

  LevelProvider();

  const ObjectTemplate* Provide(std::int32_t level);
  // For the current level number (none without a level manager).
  const ObjectTemplate* Provide() override;
  // Not supported: throws std::logic_error.
  void ResetState() override;

  // What was chosen so far: `map` (level number to template) and `occurrency`; never emptied.
  PieceChoices& Choices() { return choices; }
  const PieceChoices& Choices() const { return choices; }
  LevelSelectorAdapter& Adapter() { return *selector; }

 private:
  PieceChoices choices;
};

}  // namespace sj
