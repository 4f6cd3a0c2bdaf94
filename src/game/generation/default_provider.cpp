/*
 * Gives each sequence number a template and remembers the choice, so a number asked for again gets
 * the same answer. Select() takes the next number, fills the owner's record up to it through
 * Choose() and reads the result back. Init() empties that record and re-seeds, on set-up and at
 * level changes, while the sequence number runs on.
 */
#include "game/generation/default_provider.h"

#include <cmath>
#include <memory>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace sj {

void DefaultProvider::Initialize() {
  selector = std::make_unique<Selector>();
  SceneObjectProvider::Initialize();
}

DefaultProvider::Selector::~Selector() = default;

DefaultProvider* DefaultProvider::Selector::Owner() const {
  return dynamic_cast<DefaultProvider*>(provider);
}

void DefaultProvider::Selector::Initialize(SceneObjectProvider& value) {
  SceneObjectSelector::Initialize(value);
  // Runs before levelManager is set, so on a first set-up Seed() looks the manager up itself.
  Init();
  if (levelChangeSubscription) return;
  // Unsubscribed when the selector goes (a provider makes a new one at every Initialize).
  levelManager = LevelManager::Instance(value.GetScene());
  if (LevelManager* manager = levelManager.Get())
    levelChangeSubscription = manager->OnLevelChange.SubscribeScoped([this] { Init(); });
}

int DefaultProvider::Selector::Seed() const {
  // Init() has already checked that Owner() is not null.
  DefaultProvider& owner = *Owner();
  if (owner.KeepSameLevels) {
    if (LevelInfo* info = owner.GetComponentInParent<LevelInfo>(true)) return info->Level;
    LevelManager* manager = levelManager.Get();
    if (!manager) manager = LevelManager::Instance(owner.GetScene());
    return manager ? manager->Level() : 0;
  }
  // The millisecond part of the scene's clock: a different sequence on every run.
  const double milliseconds = std::floor(owner.GetTime().RealNow() * 1000.0);
  // For example, 12.5 s gives 12500 ms and a seed of 500.
  return static_cast<int>(std::fmod(milliseconds, 1000.0));
}

void DefaultProvider::Selector::Init() {
  DefaultProvider* owner = Owner();
  if (!owner) return;
  owner->choices.map.clear();
  owner->choices.occurrency.clear();
  randomState = SeededState(owner->GetRandom(), Seed());
}

void DefaultProvider::Selector::Choose(std::int32_t number, DefaultProvider& owner) {
  RankCandidates(number, owner.specialPieces, owner.pieces, owner.choices.occurrency, candidates);
  if (candidates.empty()) {
    owner.choices.Record(number, nullptr);
    return;
  }
  Random& random = owner.GetRandom();
  const int count = static_cast<int>(candidates.size());
  int index = 0;
  // A non-zero last distance means every candidate was chosen before; five candidates then draw
  // from indices 0 to 2.
  if (candidates.back().Distance != 0) {
    index = random.Range(0, static_cast<int>(std::ceil(count * 0.5)));
  } else {
    // Never-chosen candidates (distance 0) sit at the end: distances 4, 2, 0, 0 stop the scan at
    // 2, and index 2 or 3 is drawn.
    int firstNeverChosen = count - 1;
    while (firstNeverChosen > 0 && candidates[firstNeverChosen - 1].Distance == 0) --firstNeverChosen;
    index = random.Range(firstNeverChosen, count);
  }
  owner.choices.Record(number, candidates[index].Template);
}

const ObjectTemplate* DefaultProvider::Selector::Select() {
  DefaultProvider* owner = Owner();
  if (!owner) return nullptr;
  const std::int32_t number = pieceNumber++;
  auto& map = owner->choices.map;
  if (auto it = map.find(number); it != map.end()) return it->second;
  {
    PrivateRandomScope scope(owner->GetRandom(), randomState);
    // After a re-seed the record is empty, so asking for number 5 chooses 1 to 5 again in order.
    for (auto k = static_cast<std::int32_t>(map.size()) + 1; k <= number; ++k) Choose(k, *owner);
  }
  auto it = map.find(number);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace sj
