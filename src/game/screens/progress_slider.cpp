#include "game/screens/progress_slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/level_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f; }

}  // namespace

void ProgressSlider::ResetIndicators() {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  const int level = levels ? levels->Level() : 1;
  if (UiText* text = currentLevelIndicator.Get()) text->SetText(std::to_string(level));
  if (UiText* text = nextLevelIndicator.Get()) text->SetText(std::to_string(level + 1));
}

void ProgressSlider::OnEnabled() {
  ResetIndicators();
  if (LevelManager* levels = LevelManager::Instance(GetScene()))
    levelChanged = levels->OnLevelChange.SubscribeScoped([this] { ResetIndicators(); });
}

void ProgressSlider::OnDisabled() { levelChanged.Reset(); }

void FillProgressSlider::SetFill(float value) {
  fill = Clamp01(value);
  if (UiSlider* s = slider.Get()) s->SetNormalizedValue(fill);
  if (fill >= 1.f) onFilled.Raise();
}

void StageProgressSlider::SetFill(float value) {
  fill = Clamp01(value);
  // The 0.01 lights a marker whose boundary the fill only just misses (0.2999 of ten lights 3).
  const int lit = int((fill + 0.01f) * float(indicators.size()));
  for (std::size_t i = 0; i < indicators.size(); ++i) {
    UiImage* marker = indicators[i].Get();
    if (!marker) continue;
    const int alpha = int(i) < lit ? indicatorAlhpaMax : indicatorAlhpaMin;
    marker->Color.a = float(alpha) / 255.f;
  }
}

void StageProgressSlider::Initialize() {
  SceneObject* container = indicatorsContainer.Get();
  if (!container || !indicatorTemplate) return;
  Transform& parent = container->GetTransform();
  for (std::size_t i = parent.ChildCount(); i-- > 0;) GetScene().Destroy(parent.GetChild(i)->Object());
  indicators.clear();
  for (int i = 0; i < MARKERS; ++i) {
    SceneObject& marker = GetScene().Instantiate(*indicatorTemplate, &parent);
    if (UiImage* image = marker.GetComponent<UiImage>()) {
      image->Color.a = float(indicatorAlhpaMin) / 255.f;
      indicators.emplace_back(image);
    }
  }
}

}  // namespace sj
