// HealthBarBehaviour: the small bar floating over a boxer: its health as a whole number, a fill
// coloured by how much is left, and a white fill behind it that trails the main one so a blow
// leaves a shrinking white strip. With a fader it shows for a while after each change and fades
// out. Boxer health updates it after every change; with a skin setter on the fill, each band's
// colour comes from the skin.
#pragma once

#include <glm/vec4.hpp>

#include "game/skins/skin_tag.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class CanvasGroupFader;
class SkinSetter;
class UiImage;
class UiText;

// Rules:
// - UpdateHealth(current, max): show timer = ShowDuration; text = current truncated toward zero
//   ("99" for 99.9); fill = current / max (0 for a max of 0 or less); fill colour low below 0.3,
//   middle below 0.8, full from 0.8 on.
// - Every frame the white fill moves 5 % of the way to the main fill, whatever the frame time.
// - With a fader, while the show timer runs: it counts down in game time and the fader shows the
//   bar until it runs out. Without a fader the bar is shown whenever its object is active.
// - With FillSkinSetter, UpdateHealth hands the band's tag to the setter's graphic module, which
//   recolours the fill from the skin of the bar's level; a band whose tag is not set, or a skin
//   without it, keeps the band's colour above.
class HealthBarBehaviour : public Component {
 public:
  static constexpr float LOW_HEALTH_RATIO = 0.3f;
  static constexpr float MID_HEALTH_RATIO = 0.8f;
  static constexpr float WHITE_TRAIL_RATE = 0.05f;  // share of the gap closed per frame

  // Set on the template.
  Ref<UiText> HealthText;
  Ref<UiImage> HealthBarFillImage;
  Ref<UiImage> WhiteHealthBarFillImage;
  glm::vec4 FullHealthColor{0.35f, 0.85f, 0.35f, 1.f};
  glm::vec4 MidHealthColor{1.f, 0.8f, 0.2f, 1.f};
  glm::vec4 LowHealthColor{0.95f, 0.25f, 0.25f, 1.f};
  Ref<::sj::CanvasGroupFader> CanvasGroupFader;  // optional
  float ShowDuration = 2.f;                      // seconds shown after a change (with a fader)
  Ref<SkinSetter> FillSkinSetter;                // optional, on the fill
  SkinTag FullHealthColorType = SkinTag::NotSetColor();
  SkinTag MidHealthColorType = SkinTag::NotSetColor();
  SkinTag LowHealthColorType = SkinTag::NotSetColor();

  void UpdateHealth(float currentHealth, float maxHealth);
  float ShowTimer() const { return showTimer; }

  // The colour a fill ratio gets.
  glm::vec4 ColorFor(float ratio) const;
  // The skin tag a fill ratio gets.
  const SkinTag& ColorTypeFor(float ratio) const;

  void OnFrame() override;

 private:
  float showTimer = 0.f;
};

}  // namespace sj
