// CanvasGroupFader: shows and hides a UI group by fading its opacity, each way with its own
// settings (or a jump when a way is switched off). Health bars fade with it; any widget may.
#pragma once

#include "game/utilities/generative.h"
#include "platform/core/component.h"
#include "platform/animation/float_curve.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class CanvasGroup;

// How a fade writes the opacity from its progress p (0..1) and its scale S.
enum class FadeTweenMode : int {
  Forward = 0,   // p x S
  Backward = 1,  // (1 - p) x S
  Curve = 2,     // Curve(p) x S
};

// One way of a fade. Duration and Scale are drawn afresh when a fade starts.
struct FadeTweenSettings {
  bool Enabled = false;
  FloatGenerative Duration = FloatGenerative::Fixed(0.f);  // seconds of game time
  FloatGenerative Scale = FloatGenerative::Fixed(1.f);
  FadeTweenMode Mode = FadeTweenMode::Forward;
  FloatCurve Curve = FloatCurve::Constant(1.f);
};

// Rules:
// - When created: remembers the group's opacity (startAlpha) and hides the group (opacity 0).
// - Show(value) with the value it already has does nothing. Otherwise the running fade stops;
//   showing fades in with FadeIn (or jumps to startAlpha when FadeIn is off), hiding fades out
//   with FadeOut (or jumps to 0).
// - A fade of duration D: every frame t -= frame time, p = 1 - clamp01(t / D), opacity written
//   from p as its mode says; the frame after p reaches 1 it ends. D <= 0 ends at once at p = 1.
class CanvasGroupFader : public Component {
 public:
  Ref<CanvasGroup> Group;  // set on the template
  FadeTweenSettings FadeIn;
  FadeTweenSettings FadeOut;

  void Show(bool value);
  bool IsShown() const { return isShown; }
  float StartAlpha() const { return startAlpha; }
  bool IsFading() const;

  void OnCreated() override;

 private:
  Routine Fade(FadeTweenSettings& settings);
  void SetAlpha(float alpha);

  RoutineHandle fade;
  bool isShown = false;
  float startAlpha = 1.f;
};

}  // namespace sj
