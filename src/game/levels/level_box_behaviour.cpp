/*
 * Shows how one level number stands against the level being played and, in development builds,
 * turns a click into a jump. Initialize stores the number that OnClick later relies on, while the
 * current level is read afresh from the level manager in both.
 */
#include "game/levels/level_box_behaviour.h"

#include <string>

#include "game/core/level_manager.h"
#include "game/generation/level_generation_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

std::int32_t LevelBoxBehaviour::CurrentLevel() const {
  const LevelManager* manager = LevelManager::Instance(GetScene());
  return manager ? manager->Level() : 0;
}

void LevelBoxBehaviour::Initialize(std::int32_t value) {
  level = value;
  if (UiText* text = levelText.Get()) text->SetText(std::to_string(level));
  const std::int32_t current = CurrentLevel();
  // With level 5 current, box 4 gets SliderFill on Text and fill 1, box 5 the same tags with fill
  // 0.5, and box 6 Text on SliderBackground with fill 0.
  colourTag = current < level ? TEXT_TAG : SLIDER_FILL_TAG;
  backgroundTag = level > current ? SLIDER_BACKGROUND_TAG : TEXT_TAG;
  if (UiImage* fill = FillImage.Get())
    fill->SetFillAmount(level == current ? 0.5f : level < current ? 1.f : 0.f);
}

void LevelBoxBehaviour::ShowIcon(bool showIcon) {
  if (UiText* text = levelText.Get()) text->Object().SetActive(!showIcon);
  if (SceneObject* shown = icon.Get()) shown->SetActive(showIcon);
}

void LevelBoxBehaviour::OnClick() {
  if (!GetScene().IsDevelopmentBuild() || level < 1) return;
  LevelManager* manager = LevelManager::Instance(GetScene());
  if (!manager) return;
  // Built levels are dropped before the jump because the level controller skips numbers that
  // already have a level.
  if (LevelGenerationManager* generation = LevelGenerationManager::Instance(GetScene()))
    generation->Clear();
  const std::int32_t current = manager->Level();
  std::int32_t target = level;
  if (level == current) target = goToNextLevelOnDoubleClick ? current + 1 : current - 1;
  manager->GoToLevelImmediate(target);
  manager->RestartLevel();
}

}  // namespace sj
