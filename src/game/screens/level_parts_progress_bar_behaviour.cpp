#include "game/screens/level_parts_progress_bar_behaviour.h"

#include <string>

#include "game/core/level_manager.h"
#include "game/skins/skin_setter.h"
#include "game/skins/skin_tag.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

void ShowTag(SkinSetter* setter, const SkinTag& tag) {
  if (setter) setter->GetModuleSafe<SkinSetterModuleGraphic>().SetColorType(tag);
}

}  // namespace

const SkinTag& LevelPartsProgressBarBehaviour::SegmentTag(int index, int count, float progress) {
  if (count <= 0) return SkinTag::SliderBackground();
  const float n = static_cast<float>(count);
  if (progress >= static_cast<float>(index + 1) / n) return SkinTag::SliderFill();
  if (progress >= static_cast<float>(index) / n) return SkinTag::Button();
  return SkinTag::SliderBackground();
}

void LevelPartsProgressBarBehaviour::OnFirstFrame() {
  if (LevelManager* levels = LevelManager::Instance(GetScene())) {
    // The win and a new level need nothing here: the progress and level changes follow them.
    levelWin = levels->OnLevelWin.SubscribeScoped([] {});
    levelInit = levels->OnLevelInit.SubscribeScoped([] {});
    levelChange = levels->OnLevelChange.SubscribeScoped([this] { UpdateLayout(); });
    progressChange = levels->OnProgressChange.SubscribeScoped([this] { UpdateLayout(); });
  }
  UpdateLayout();
}

void LevelPartsProgressBarBehaviour::OnDestroyed() {
  levelWin.Reset();
  levelInit.Reset();
  levelChange.Reset();
  progressChange.Reset();
}

void LevelPartsProgressBarBehaviour::UpdateLayout() {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  const int level = levels->Level();
  const float progress = levels->Progress();
  if (UiText* text = CurrentLevel.Get()) text->SetText(std::to_string(level));
  if (UiText* text = NextLevel.Get()) text->SetText(std::to_string(level + 1));
  const int count = static_cast<int>(Parts.size());
  for (int i = 0; i < count; ++i) ShowTag(Parts[i].Get(), SegmentTag(i, count, progress));
  ShowTag(LastPart.Get(), progress >= 1.f ? SkinTag::SliderFill() : SkinTag::SliderBackground());
}

void LevelPartsProgressBarBehaviour::GoToLevel(int level) {
  if (!GetScene().IsDevelopmentBuild()) return;
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  if (ClearGeneratedLevels) ClearGeneratedLevels();
  levels->GoToLevelImmediate(level);
  levels->RestartLevel();
}

void LevelPartsProgressBarBehaviour::OnCurrentLevelClick() {
  if (const LevelManager* levels = LevelManager::Instance(GetScene()))
    GoToLevel(levels->Level() - 1);
}

void LevelPartsProgressBarBehaviour::OnNextLevelClick() {
  if (const LevelManager* levels = LevelManager::Instance(GetScene()))
    GoToLevel(levels->Level() + 1);
}

}  // namespace sj
