/*
 * Numbers a row of level boxes so that the current level falls within it, and switches between the
 * content for single-part and multi-part levels. Opening subscribes to the level manager's events,
 * closing drops them, and each event redoes the whole layout.
 */
#include "game/levels/new_progression_panel.h"

#include "game/core/level_manager.h"
#include "game/core/level_settings.h"
#include "game/levels/level_box_behaviour.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// With 5 boxes, level 7 gives r = 2 and a first level of 6. Level 10 divides evenly, so r becomes
// 5 and the block still starts at 6. Without boxes the level itself is returned, which also avoids
// a division by zero.
std::int32_t NewProgressionPanel::FirstLevelOfBlock(std::int32_t level, std::int32_t boxes) {
  if (boxes <= 0) return level;
  const std::int32_t r = level % boxes == 0 ? boxes : level % boxes;
  return level + 1 - r;
}

void NewProgressionPanel::OnOpen() {
  if (LevelManager* levels = LevelManager::Instance(GetScene())) {
    levelChanged = levels->OnLevelChange.SubscribeScoped([this] { UpdateLayout(); });
    levelInit = levels->OnLevelInit.SubscribeScoped([this] { UpdateLayout(); });
  }
  // The events tell only of later changes, so the current level is laid out at once.
  UpdateLayout();
}

void NewProgressionPanel::OnCloseEnd() {
  levelChanged.Reset();
  levelInit.Reset();
}

void NewProgressionPanel::UpdateLayout() {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  const LevelSettings* settings = FindLevelSettings(GetScene());
  // Missing settings count as one part, which shows the old content.
  const int parts = settings ? settings->PartsPerLevel : 1;
  const std::int32_t level = levels->Level();
  Show(NewProgressionContent, parts > 1);
  Show(OldProgressionContent, parts < 2);
  Show(BossLevelIcon, parts > 1 && settings && settings->IsBossLevel(level));

  const auto count = static_cast<std::int32_t>(levelBoxes.size());
  const std::int32_t first = FirstLevelOfBlock(level, count);
  for (std::int32_t i = 0; i < count; ++i) {
    LevelBoxBehaviour* box = levelBoxes[static_cast<std::size_t>(i)].Get();
    if (!box) continue;
    const bool last = i == count - 1;
    box->SetGoToNextLevelOnDoubleClick(last);
    box->Initialize(first + i);
    if (last) box->ShowIcon(UsePiniataLevel);
  }
}

}  // namespace sj
