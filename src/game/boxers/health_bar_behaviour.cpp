#include "game/boxers/health_bar_behaviour.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/boxers/canvas_group_fader.h"
#include "game/skins/skin_setter.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

// Truncation toward zero into a 32-bit integer; values beyond its range stop at its ends.
std::int32_t TruncatedHealth(float health) {
  if (std::isnan(health)) return 0;
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  const double value = std::trunc(static_cast<double>(health));
  return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

}  // namespace

glm::vec4 HealthBarBehaviour::ColorFor(float ratio) const {
  if (ratio < LOW_HEALTH_RATIO) return LowHealthColor;
  if (ratio < MID_HEALTH_RATIO) return MidHealthColor;
  return FullHealthColor;
}

const SkinTag& HealthBarBehaviour::ColorTypeFor(float ratio) const {
  if (ratio < LOW_HEALTH_RATIO) return LowHealthColorType;
  if (ratio < MID_HEALTH_RATIO) return MidHealthColorType;
  return FullHealthColorType;
}

void HealthBarBehaviour::UpdateHealth(float currentHealth, float maxHealth) {
  showTimer = ShowDuration;
  if (UiText* text = HealthText.Get())
    text->SetText(std::to_string(TruncatedHealth(currentHealth)));
  // A boxer without health to lose shows an empty bar rather than a bar of NaN.
  const float ratio = maxHealth > 0.f ? currentHealth / maxHealth : 0.f;
  UiImage* fill = HealthBarFillImage.Get();
  if (!fill) return;
  fill->Color = ColorFor(ratio);
  fill->SetFillAmount(ratio);
  // Set even when unchanged: writing the tag re-applies the skin over the colour just set.
  const SkinTag& tag = ColorTypeFor(ratio);
  if (SkinSetter* setter = FillSkinSetter.Get(); setter && !(tag == SkinTag::NotSet()))
    setter->ModuleGraphic.SetColorType(tag);
}

void HealthBarBehaviour::OnFrame() {
  UiImage* fill = HealthBarFillImage.Get();
  if (UiImage* white = WhiteHealthBarFillImage.Get(); white && fill) {
    const float from = white->FillAmount();
    white->SetFillAmount(from + (fill->FillAmount() - from) * WHITE_TRAIL_RATE);
  }
  ::sj::CanvasGroupFader* fader = CanvasGroupFader.Get();
  if (!fader || showTimer <= 0.f) return;
  showTimer -= GetTime().DeltaTime();
  fader->Show(showTimer > 0.f);
}

}  // namespace sj
