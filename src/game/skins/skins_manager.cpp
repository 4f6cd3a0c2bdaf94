/*
 * Turns a request for a skin, by level, index, step or object, into a change of the active skin
 * and an optional timed blend. Requests by index or step become a wrapped index, then meet the
 * direct request in the overload that swaps the pointer, starts the blend and announces the
 * change. Blend steps read the active skin as their target, so the swap has to come first.
 */
#include "game/skins/skins_manager.h"

#include "game/core/level_manager.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sj {

namespace {

// Adding count before the second remainder lifts negatives into range: -1 with count 3 gives 2.
// The count must not be 0, hence the callers' checks for an empty list.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

void SkinsManager::OnFirstFrame() {
  if (skins.empty()) return;
  LevelManager* levels = LevelManager::Instance(GetScene());
  ChangeSkin(GetSkinIndexForLevel(levels ? levels->Level() : 1));
  if (levels) levelChange = levels->OnLevelChange.SubscribeScoped([this] { OnLevelChange(); });
}

void SkinsManager::OnLevelChange() {
  if (LevelManager* levels = LevelManager::Instance(GetScene()))
    ChangeSkin(GetSkinIndexForLevel(levels->Level()));
}

void SkinsManager::SetSkins(std::vector<std::shared_ptr<Skin>> value) {
  skins = std::move(value);
  ChangeSkin(0);
}

void SkinsManager::ChangeSkin(int index) {
  if (skins.empty()) return;
  selectedSkinIndex = Wrap(index, static_cast<int>(skins.size()));
  ChangeSkin(skins[static_cast<std::size_t>(selectedSkinIndex)], lerpTime);
}

// A skin given directly leaves selectedSkinIndex alone, so a later next or previous step counts
// from the last indexed choice.
void SkinsManager::ChangeSkin(std::shared_ptr<Skin> skin, float seconds) {
  if (!skin) return;
  std::shared_ptr<Skin> previous = std::exchange(activeSkin, std::move(skin));
  StartLerp(previous, seconds);
  OnActiveSkinChange.Raise(*activeSkin);
}

void SkinsManager::ChangeSkin(SkinChangeProcessType process) {
  if (skins.empty()) return;
  const int count = static_cast<int>(skins.size());
  switch (process) {
    case SkinChangeProcessType::Incremental: ChangeSkin(Wrap(++selectedSkinIndex, count)); break;
    case SkinChangeProcessType::Decremental: ChangeSkin(Wrap(--selectedSkinIndex, count)); break;
    case SkinChangeProcessType::Random: ChangeSkin(GetRandom().Range(0, count)); break;
  }
}

int SkinsManager::GetSkinIndexForLevel(int level) const {
  if (skins.empty()) return 0;
  // Levels below 1 use another dividend so the division rounds down, not toward zero: with 3
  // levels per skin, level 0 gives (0 - 3) / 3 = -1, the last skin, while levels 1 to 3 give 0.
  const int step = level >= 1 ? (level - 1) / levelsPerSkin : (level - levelsPerSkin) / levelsPerSkin;
  return Wrap(step, static_cast<int>(skins.size()));
}

std::shared_ptr<Skin> SkinsManager::GetSkinForLevel(int level) const {
  if (skins.empty()) return nullptr;
  return skins[static_cast<std::size_t>(GetSkinIndexForLevel(level))];
}

const Skin* SkinsManager::FindSkinForLevel(int level) const {
  if (skins.empty()) return nullptr;
  return skins[static_cast<std::size_t>(GetSkinIndexForLevel(level))].get();
}

int SkinsManager::IndexOf(const Skin* skin) const {
  for (std::size_t i = 0; i < skins.size(); ++i)
    if (skins[i].get() == skin) return static_cast<int>(i);
  return -1;
}

void SkinsManager::StartLerp(const std::shared_ptr<Skin>& previous, float seconds) {
  if (!previous) return;
  StopRoutine(skinLerpProcess);
  OnLerpStart.Raise(*previous, *activeSkin, seconds);
  if (seconds <= 0.f) {
    LerpStep(*previous, 1.f);
    OnLerpEnd.Raise(*activeSkin);
    return;
  }
  // The first step runs now, before the change is announced; the routine does the rest.
  LerpStep(*previous, 0.f);
  skinLerpProcess = StartRoutine(SkinLerpProcess(previous, seconds));
}

void SkinsManager::LerpStep(const Skin& previous, float progress) {
  if (!lerpingSkin) lerpingSkin = std::make_unique<Skin>();
  Skin::LerpInto(*lerpingSkin, previous, *activeSkin, progress, skinsTagManager);
  lerpingSkin->Name = activeSkin->Name;
  OnLerpingSkinChange.Raise(*lerpingSkin);
}

// Holds its own share of the old skin, which may leave the list between frames. StartLerp handles
// seconds at or below 0 itself, so the divisor here is positive.
Routine SkinsManager::SkinLerpProcess(std::shared_ptr<Skin> previous, float seconds) {
  float progress = 0.f;
  while (progress < 1.f) {
    co_await NextFrame{};
    progress += GetTime().DeltaTime() / seconds;
    LerpStep(*previous, progress);
  }
  OnLerpEnd.Raise(*activeSkin);
}

}  // namespace sj
