/*
 * Runs a UI group's opacity through one routine at a time: Show stops the running fade, then
 * starts a new one or writes the final opacity directly. Fade recomputes the opacity from elapsed
 * game time each frame.
 */
#include "game/boxers/canvas_group_fader.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"

namespace sj {

void CanvasGroupFader::OnCreated() {
  CanvasGroup* group = Group.Get();
  // Read before the line below zeroes the group, or the jump in Show would restore 0.
  startAlpha = group ? group->Alpha : 1.f;
  SetAlpha(0.f);
}

bool CanvasGroupFader::IsFading() const { return GetScene().Routines().IsRunning(fade); }

void CanvasGroupFader::SetAlpha(float alpha) {
  if (CanvasGroup* group = Group.Get()) group->Alpha = alpha;
}

void CanvasGroupFader::Show(bool value) {
  if (value == isShown) return;
  StopRoutine(fade);
  FadeTweenSettings& settings = value ? FadeIn : FadeOut;
  if (settings.Enabled && IsActiveAndEnabled())
    fade = StartRoutine(Fade(settings));
  else
    SetAlpha(value ? startAlpha : 0.f);
  isShown = value;
}

Routine CanvasGroupFader::Fade(FadeTweenSettings& settings) {
  Random& random = GetRandom();
  const float duration = settings.Duration.GenerateValue(random);
  const float scale = settings.Scale.GenerateValue(random);
  float progress = 0.f;
  float timer = duration;
  while (progress < 1.f) {
    timer -= GetTime().DeltaTime();
    // With a duration of 2 s, 0.5 s in leaves the timer at 1.5 and progress at 0.25. The zero
    // check avoids a division by zero.
    progress = duration > 0.f ? 1.f - std::clamp(timer / duration, 0.f, 1.f) : 1.f;
    switch (settings.Mode) {
      case FadeTweenMode::Forward: SetAlpha(progress * scale); break;
      case FadeTweenMode::Backward: SetAlpha((1.f - progress) * scale); break;
      case FadeTweenMode::Curve: SetAlpha(settings.Curve.Evaluate(progress) * scale); break;
    }
    co_await NextFrame{};
  }
}

}  // namespace sj
