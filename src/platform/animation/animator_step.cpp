// The Animator's step: transitions, the playing states' advance and blend weights, the clips'
// events, the pose written to the bones and the events' delivery (the rules are in animator.h),
// with the parameter and state reads it makes.
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_event_receiver.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"
#include "platform/animation/animator_state.h"
#include "platform/animation/animator_transition.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

// Where a looping state's time sheds its whole passes: small enough that a float still holds
// a frame's step to a few parts in a hundred thousand.
constexpr float kLoopTimeWrap = 256.f;
constexpr float kMaxEventPasses = 1.e6f;

// --- Animator: reads -------------------------------------------------------------------------
// Parameter and state lookups live beside the step, which makes them many times per frame, so
// the compiler can inline them there.

const Animator::Parameter* Animator::FindSlot(ParameterId id) const {
  for (const auto& p : parameters)
    if (p.Id == id) return &p;
  return nullptr;
}

float Animator::GetFloat(ParameterId id) const {
  const Parameter* p = FindSlot(id);
  return p ? p->Float : 0.f;
}
int Animator::GetInteger(ParameterId id) const {
  const Parameter* p = FindSlot(id);
  return p ? p->Int : 0;
}
bool Animator::GetBool(ParameterId id) const {
  const Parameter* p = FindSlot(id);
  return p && p->Bool;
}
bool Animator::HasParameter(ParameterId id) const { return FindSlot(id) != nullptr; }

const AnimatorState* Animator::StateOf(int layer, int state) const {
  if (!controller || layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
  const auto& states = controller->Layers()[layer].States;
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  return &states[state];
}

bool Animator::StateLoops(int layer, int state) const {
  const AnimatorState* s = StateOf(layer, state);
  if (!s || s->Motion.Children.empty() || !s->Motion.Children.front().Clip) return false;
  return s->Motion.Children.front().Clip->Loop;
}

// --- Animator: the step ----------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& c : transition.Conditions) {
    const Parameter* p = FindSlot(c.Parameter);
    if (!p) return false;
    const float value = p->Type == AnimatorParameterType::Int ? static_cast<float>(p->Int) : p->Float;
    bool holds = false;
    switch (c.Mode) {
      case ConditionMode::If: holds = p->Bool; break;
      case ConditionMode::IfNot: holds = !p->Bool; break;
      case ConditionMode::Greater: holds = value > c.Threshold; break;
      case ConditionMode::Less: holds = value < c.Threshold; break;
      case ConditionMode::Equals: holds = p->Int == static_cast<int>(std::lround(c.Threshold)); break;
      case ConditionMode::NotEqual:
        holds = p->Int != static_cast<int>(std::lround(c.Threshold));
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, int layer,
                               const PlayingState& p) const {
  if (!transition.HasExitTime) return true;
  const float exit = transition.ExitTime;
  if (!StateLoops(layer, p.State) || exit >= 1.f) return p.Time >= exit;
  // A loop offers its exit point once per pass: when the last advance crossed it.
  return std::floor(p.Time - exit) > std::floor(p.PrevTime - exit) ||
         (p.Entered && p.Time == exit);
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.Conditions)
    for (Parameter& p : parameters)
      if (p.Id == c.Parameter && p.Type == AnimatorParameterType::Trigger) p.Bool = false;
}

void Animator::CheckTransitions(int layer) {
  LayerRuntime& l = layers[layer];
  if (l.Count == 0) return;
  const AnimatorLayer& def = controller->Layers()[layer];
  const PlayingState& current = l.Playing[l.Count - 1];
  const int stateCount = static_cast<int>(def.States.size());
  auto tryStart = [&](const AnimatorTransition& t) {
    if (t.To < 0 || t.To >= stateCount) return false;
    if (!ConditionsHold(t) || !ExitTimeReached(t, layer, current)) return false;
    ConsumeTriggers(t);
    BeginTransition(layer, t.To, t.Duration, t.Offset);
    return true;
  };
  for (const AnimatorTransition& t : def.Transitions) {
    if (t.From != kAnyState) continue;
    if (t.To == current.State && !t.CanTransitionToSelf) continue;
    if (tryStart(t)) return;
  }
  if (l.Fading) return;
  for (const AnimatorTransition& t : def.Transitions)
    if (t.From == current.State && tryStart(t)) return;
}

void Animator::BeginTransition(int layer, int state, float duration, float offset) {
  LayerRuntime& l = layers[layer];
  PlayingState entering;
  entering.State = state;
  entering.Time = offset;
  entering.PrevTime = offset;
  entering.Entered = true;
  if (duration <= 0.f || l.Count == 0) {
    entering.Weight = entering.StartWeight = 1.f;
    l.Playing[0] = entering;
    l.Count = 1;
    l.Fading = false;
    return;
  }
  for (int i = 0; i < l.Count; ++i) l.Playing[i].StartWeight = l.Playing[i].Weight;
  if (l.Count == kMaxPlaying) {
    // Too many overlapping fades: the faintest state leaves early.
    int faintest = 0;
    for (int i = 1; i < l.Count; ++i)
      if (l.Playing[i].Weight < l.Playing[faintest].Weight) faintest = i;
    for (int i = faintest; i + 1 < l.Count; ++i) l.Playing[i] = l.Playing[i + 1];
    --l.Count;
  }
  l.Playing[l.Count++] = entering;
  l.FadeDuration = duration;
  l.FadeElapsed = 0.f;
  l.Fading = true;
}

void Animator::UpdateChildWeights(int layer, PlayingState& playing) const {
  playing.ChildWeights.fill(0.f);
  const AnimatorState* s = StateOf(layer, playing.State);
  if (!s) return;
  const AnimatorMotion& m = s->Motion;
  const std::size_t n = std::min(m.Children.size(), kMaxBlendChildren);
  if (n == 0) return;
  if (n == 1 || m.Kind == MotionKind::Clip) {
    playing.ChildWeights[0] = 1.f;
    return;
  }
  if (m.Kind == MotionKind::Blend1D) {
    const float v = GetFloat(m.ParameterX);
    int below = -1, above = -1;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = m.Children[i].Position.x;
      if (t <= v && (below < 0 || t > m.Children[below].Position.x)) below = static_cast<int>(i);
      if (t > v && (above < 0 || t < m.Children[above].Position.x)) above = static_cast<int>(i);
    }
    if (below < 0) {
      playing.ChildWeights[above] = 1.f;
    } else if (above < 0) {
      playing.ChildWeights[below] = 1.f;
    } else {
      const float a = m.Children[below].Position.x;
      const float b = m.Children[above].Position.x;
      const float f = (v - a) / (b - a);
      playing.ChildWeights[below] = 1.f - f;
      playing.ChildWeights[above] = f;
    }
    return;
  }
  // Gradient bands: each point's influence falls off linearly toward every other point.
  const glm::vec2 p(GetFloat(m.ParameterX), GetFloat(m.ParameterY));
  float total = 0.f;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 pi = m.Children[i].Position;
    float w = 1.f;
    for (std::size_t j = 0; j < n && w > 0.f; ++j) {
      if (j == i) continue;
      const glm::vec2 pij = m.Children[j].Position - pi;
      const float len2 = glm::dot(pij, pij);
      if (len2 <= 0.f) continue;
      w = std::min(w, std::clamp(1.f - glm::dot(p - pi, pij) / len2, 0.f, 1.f));
    }
    playing.ChildWeights[i] = w;
    total += w;
  }
  if (total > 0.f) {
    for (std::size_t i = 0; i < n; ++i) playing.ChildWeights[i] /= total;
    return;
  }
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (glm::distance(p, m.Children[i].Position) < glm::distance(p, m.Children[nearest].Position))
      nearest = i;
  playing.ChildWeights[nearest] = 1.f;
}

float Animator::StateLength(int layer, const PlayingState& playing) const {
  const AnimatorState* s = StateOf(layer, playing.State);
  if (!s) return 1.f;
  float length = 0.f;
  const std::size_t n = std::min(s->Motion.Children.size(), kMaxBlendChildren);
  for (std::size_t i = 0; i < n; ++i)
    if (const auto& clip = s->Motion.Children[i].Clip) length += playing.ChildWeights[i] * clip->Length;
  return length > 0.f ? length : 1.f;
}

float Animator::StateSpeed(int layer, int state) const {
  const AnimatorState* s = StateOf(layer, state);
  if (!s) return 1.f;
  float speed = s->Speed;
  if (s->SpeedParameter.IsValid()) speed *= GetFloat(s->SpeedParameter);
  return std::max(0.f, speed);
}

void Animator::CollectEvents(int layer, const PlayingState& playing) {
  const AnimatorState* s = StateOf(layer, playing.State);
  if (!s || s->Motion.Children.empty()) return;
  // A blend raises the events of the clip that leads it.
  std::size_t lead = 0;
  const std::size_t n = std::min(s->Motion.Children.size(), kMaxBlendChildren);
  for (std::size_t i = 1; i < n; ++i)
    if (playing.ChildWeights[i] > playing.ChildWeights[lead]) lead = i;
  const AnimationClip* clip = s->Motion.Children[lead].Clip.get();
  if (!clip || clip->Events.empty()) return;
  const float from = playing.PrevTime;
  const float to = playing.Time;
  // Pass numbers become ints below; a time that is not finite or beyond any real pass count (a
  // clip of a vanishing length made in code) has no events worth raising.
  if (!(std::abs(from) < kMaxEventPasses) || !(std::abs(to) < kMaxEventPasses)) return;
  auto reached = [&](float at) { return (at > from && at <= to) || (playing.Entered && at == from); };
  // Passes beyond a few in one step are not worth replaying.
  const int firstPass = clip->Loop ? static_cast<int>(std::floor(from)) : 0;
  const int lastPass = clip->Loop ? std::min(static_cast<int>(std::floor(to)), firstPass + 3) : 0;
  for (int pass = firstPass; pass <= lastPass; ++pass)
    for (const AnimationEvent& e : clip->Events)
      if (reached(static_cast<float>(pass) + e.Time / clip->Length))
        pendingEvents.push_back(PendingEvent{&e, clip, layer, playing.State});
}

void Animator::AdvanceLayer(int layer, float seconds) {
  LayerRuntime& l = layers[layer];
  if (l.Count == 0) return;
  for (int i = 0; i < l.Count; ++i) {
    PlayingState& p = l.Playing[i];
    UpdateChildWeights(layer, p);
    // A loop's time counts passes; left to grow, a float loses the small steps of a frame (hours
    // into one state the loop would slow down, then stop). Whole passes come off once it is
    // large: events, exit points and the pose read only the phase and pass differences.
    if (p.Time >= kLoopTimeWrap && StateLoops(layer, p.State)) p.Time -= std::floor(p.Time) - 1.f;
    p.PrevTime = p.Time;
    const float step = seconds * StateSpeed(layer, p.State) / StateLength(layer, p);
    if (std::isfinite(step)) p.Time += step;
  }
  CollectEvents(layer, l.Playing[l.Count - 1]);
  for (int i = 0; i < l.Count; ++i) l.Playing[i].Entered = false;
  if (!l.Fading) return;
  l.FadeElapsed += seconds;
  const float f = l.FadeDuration > 0.f ? std::min(1.f, l.FadeElapsed / l.FadeDuration) : 1.f;
  for (int i = 0; i + 1 < l.Count; ++i) l.Playing[i].Weight = l.Playing[i].StartWeight * (1.f - f);
  l.Playing[l.Count - 1].Weight = f;
  if (f < 1.f) return;
  l.Playing[0] = l.Playing[l.Count - 1];
  l.Count = 1;
  l.Fading = false;
}

namespace {

// Adds weight x q to a running sum, keeping the sum in one hemisphere so opposite signs of the
// same rotation do not cancel.
void AddRotation(glm::quat& sum, const glm::quat& q, float weight) {
  const float sign = glm::dot(sum, q) < 0.f ? -1.f : 1.f;
  sum.x += q.x * weight * sign;
  sum.y += q.y * weight * sign;
  sum.z += q.z * weight * sign;
  sum.w += q.w * weight * sign;
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat sum(0.f, 0.f, 0.f, 0.f);
  AddRotation(sum, a, 1.f - t);
  AddRotation(sum, b, t);
  const float len = glm::length(sum);
  return len > 0.f ? sum / len : a;
}

}  // namespace

void Animator::WritePose() {
  const std::size_t boneCount = bones.size();
  if (boneCount == 0) return;
  for (Accum& a : finalPose) a = Accum{glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(0.f)};
  for (std::size_t layer = 0; layer < layers.size(); ++layer) {
    const LayerRuntime& l = layers[layer];
    for (Accum& a : layerPose) a = Accum{};
    float motionWeight = 0.f;
    for (int i = 0; i < l.Count; ++i) {
      const PlayingState& p = l.Playing[i];
      const AnimatorState* s = StateOf(static_cast<int>(layer), p.State);
      if (!s || s->Motion.Kind == MotionKind::None || p.Weight <= 0.f) continue;
      motionWeight += p.Weight;
      const std::size_t n = std::min(s->Motion.Children.size(), kMaxBlendChildren);
      for (std::size_t c = 0; c < n; ++c) {
        const float w = p.Weight * p.ChildWeights[c];
        const int bindingIndex = l.ChildClip[p.State][c];
        if (w <= 0.f || bindingIndex < 0) continue;
        const ClipBinding& binding = clipBindings[bindingIndex];
        const AnimationClip& clip = *binding.Clip;
        const float phase = clip.Loop ? p.Time - std::floor(p.Time) : std::clamp(p.Time, 0.f, 1.f);
        const float t = phase * clip.Length;
        for (std::size_t b = 0; b < boneCount; ++b) {
          if (!l.Mask[b]) continue;
          const int track = binding.BoneTrack[b];
          if (track < 0) {
            AddRotation(layerPose[b].Rotation, glm::quat(1.f, 0.f, 0.f, 0.f), w);
            continue;
          }
          AddRotation(layerPose[b].Rotation, AnimationClip::SampleRotation(clip.Tracks[track], t), w);
          layerPose[b].Position += w * AnimationClip::SamplePosition(clip.Tracks[track], t);
        }
      }
    }
    const float alpha = std::min(1.f, motionWeight) * l.Weight;
    if (alpha <= 0.f) continue;
    for (std::size_t b = 0; b < boneCount; ++b) {
      if (!l.Mask[b]) continue;
      const float len = glm::length(layerPose[b].Rotation);
      const glm::quat rotation = len > 0.f ? layerPose[b].Rotation / len : glm::quat(1.f, 0.f, 0.f, 0.f);
      const glm::vec3 position = layerPose[b].Position / motionWeight;
      finalPose[b].Rotation = Nlerp(finalPose[b].Rotation, rotation, alpha);
      finalPose[b].Position = glm::mix(finalPose[b].Position, position, alpha);
    }
  }
  for (std::size_t b = 0; b < boneCount; ++b) {
    SceneObject* object = bones[b].Object.Get();
    if (!object) continue;
    object->GetTransform().SetLocalPositionAndRotation(
        bones[b].RestPosition + finalPose[b].Position, bones[b].RestRotation * finalPose[b].Rotation);
  }
}

void Animator::DeliverEvents() {
  // Receivers may set parameters or start states; what they cause fires next step. The
  // controller (and with it the clips the events live in) stays alive even if one replaces it.
  const auto keepAlive = controller;
  for (std::size_t i = 0; i < pendingEvents.size(); ++i) {
    if (!IsActiveAndEnabled()) break;
    const PendingEvent pending = pendingEvents[i];
    const AnimatorState* s = StateOf(pending.Layer, pending.State);
    AnimationEventArgs args;
    args.String = pending.Event->String;
    args.Int = pending.Event->Int;
    args.Float = pending.Event->Float;
    args.Clip = pending.Clip;
    args.Time = pending.Event->Time;
    args.Source = this;
    args.Layer = pending.Layer;
    args.State = s ? std::string_view(s->Name) : std::string_view();
    const std::string_view function = pending.Event->Function;
    bool handled = false;
    const auto& components = Object().Components();
    for (std::size_t c = 0; c < components.size(); ++c) {
      Component* component = components[c].get();
      if (!component->IsActiveAndEnabled()) continue;
      if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component))
        handled = receiver->OnAnimationEvent(function, args) || handled;
    }
    if (!handled && GetLog().MinimumLevel() <= LogLevel::Debug)
      GetLog().Debug(Concat("Animator on ", Name(), ": event ", function, " of clip ",
                            pending.Clip->Name, " has no receiver"));
    OnEventRaised.Raise(function, args);
  }
  pendingEvents.clear();
}

void Animator::Advance(float seconds) {
  if (!controller || layers.empty()) return;
  const float step = std::max(0.f, seconds) * std::max(0.f, Speed);
  for (int layer = 0; layer < static_cast<int>(layers.size()); ++layer) {
    CheckTransitions(layer);
    AdvanceLayer(layer, step);
  }
  WritePose();
  DeliverEvents();
}

}  // namespace sj
