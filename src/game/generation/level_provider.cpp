/*
 * Chooses a template for a level number and records it in the provider's choices, so asking again
 * gives the same answer. A request goes from the provider through its adapter to the selector,
 * which needs Initialize first. The choices outlive the selector: a new one restarts the random
 * state but carries on from what was recorded.
 */
#include "game/generation/level_provider.h"

#include <memory>
#include <stdexcept>

#include "game/core/level_manager.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

std::int32_t CurrentLevel(Component& component) {
  LevelManager* manager = LevelManager::Instance(component.GetScene());
  return manager ? manager->Level() : 0;
}

}  // namespace

void LevelSelector::Initialize(LevelProvider& levelProvider) {
  Selector::Initialize(levelProvider);
  InitRandomState();
}

void LevelSelector::InitRandomState() {
  if (provider) randomState = SeededState(provider->GetRandom(), RANDOM_SEED);
}

const ObjectTemplate* LevelSelector::Select() {
  return provider ? Select(CurrentLevel(*provider)) : nullptr;
}

void LevelSelector::Reset() {
  throw std::logic_error("LevelSelector: Reset is not supported, a level keeps its template");
}

const ObjectTemplate* LevelSelector::Select(std::int32_t level) {
  if (!provider || level <= 0) return nullptr;
  if (level > MAX_LEVEL_NUMBER) {
    provider->GetLog().Warning(Concat("LevelProvider '", provider->Name(), "': level ", level,
                                      " is beyond ", MAX_LEVEL_NUMBER, ", folded back"));
    // Shifting by one keeps the result at 1 or above: 100001 becomes 1 and 200000 becomes 100000,
    // where a plain remainder would give 0.
    level = (level - 1) % MAX_LEVEL_NUMBER + 1;
  }
  auto& map = provider->Choices().map;
  if (auto it = map.find(level); it != map.end()) return it->second;
  {
    PrivateRandomScope scope(provider->GetRandom(), randomState);
    // The map has no gaps, so its size is the last number filled: with 3 recorded and 6 asked for,
    // 4, 5 and 6 are chosen in turn.
    for (auto k = static_cast<std::int32_t>(map.size()) + 1; k <= level; ++k) Choose(k);
  }
  auto it = map.find(level);
  return it == map.end() ? nullptr : it->second;
}

void LevelSelector::Choose(std::int32_t number) {
  PieceChoices& choices = provider->Choices();
  RankCandidates(number, provider->specialLevels, provider->levels, choices.occurrency, candidates);
  if (candidates.empty()) {
    // Null is recorded too, since a skipped number would break the count by size in Select.
    choices.Record(number, nullptr);
    return;
  }
  if (candidates.back().Distance == 0) {
    choices.Record(number, candidates.back().Template);
    return;
  }
  // The longest unused come first, so with 5 candidates half is 2 and the draw is between indexes
  // 0 and 1.
  const int half = static_cast<int>(candidates.size()) / 2;
  choices.Record(number, candidates[provider->GetRandom().Range(0, half)].Template);
}

void LevelSelectorAdapter::Initialize(LevelProvider& provider) {
  Selector = std::make_unique<LevelSelector>();
  Selector->Initialize(provider);
}

LevelProvider::LevelProvider() { selector = std::make_unique<LevelSelectorAdapter>(); }

const ObjectTemplate* LevelProvider::Provide(std::int32_t level) { return selector->Select(level); }

const ObjectTemplate* LevelProvider::Provide() { return Provide(CurrentLevel(*this)); }

void LevelProvider::ResetState() {
  throw std::logic_error("LevelProvider: ResetState is not supported, a level keeps its template");
}

}  // namespace sj
