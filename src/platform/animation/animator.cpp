#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace sj {

// --- Definition ------------------------------------------------------------------------------

AnimatorMotion AnimatorMotion::Clip(std::shared_ptr<const AnimationClip> clip) {
  AnimatorMotion motion;
  motion.Kind = MotionKind::Clip;
  motion.Children.push_back(BlendChild{std::move(clip), glm::vec2(0.f)});
  return motion;
}

AnimatorMotion AnimatorMotion::Blend1D(ParameterId parameter, std::vector<BlendChild> children) {
  AnimatorMotion motion;
  motion.Kind = MotionKind::Blend1D;
  motion.ParameterX = parameter;
  motion.Children = std::move(children);
  return motion;
}

AnimatorMotion AnimatorMotion::Blend2D(ParameterId x, ParameterId y,
                                       std::vector<BlendChild> children) {
  AnimatorMotion motion;
  motion.Kind = MotionKind::Blend2D;
  motion.ParameterX = x;
  motion.ParameterY = y;
  motion.Children = std::move(children);
  return motion;
}

AnimatorTransition& AnimatorTransition::OnTrigger(ParameterId trigger) {
  Conditions.push_back(AnimatorCondition{trigger, ConditionMode::If, 0.f});
  return *this;
}
AnimatorTransition& AnimatorTransition::When(ParameterId parameter, ConditionMode mode,
                                             float threshold) {
  Conditions.push_back(AnimatorCondition{parameter, mode, threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::Fade(float seconds) {
  Duration = std::max(0.f, seconds);
  return *this;
}
AnimatorTransition& AnimatorTransition::ExitAt(float normalizedTime) {
  HasExitTime = true;
  ExitTime = std::max(0.f, normalizedTime);
  return *this;
}
AnimatorTransition& AnimatorTransition::StartAt(float normalizedTime) {
  Offset = std::max(0.f, normalizedTime);
  return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool value) {
  CanTransitionToSelf = value;
  return *this;
}

int AnimatorLayer::AddState(AnimatorState state) {
  States.push_back(std::move(state));
  return static_cast<int>(States.size()) - 1;
}
int AnimatorLayer::AddClipState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                float speed) {
  return AddState(AnimatorState{std::move(name), AnimatorMotion::Clip(std::move(clip)), speed, {}});
}
int AnimatorLayer::AddEmptyState(std::string name) {
  return AddState(AnimatorState{std::move(name), AnimatorMotion{}, 1.f, {}});
}
AnimatorTransition& AnimatorLayer::AddTransition(int from, int to) {
  AnimatorTransition transition;
  transition.From = from;
  transition.To = to;
  Transitions.push_back(std::move(transition));
  return Transitions.back();
}
int AnimatorLayer::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < States.size(); ++i)
    if (States[i].Name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      float defaultValue) {
  ParameterId id(name);
  parameters.push_back(AnimatorParameter{std::move(name), id, type, defaultValue});
}

const AnimatorParameter* AnimatorController::FindParameter(ParameterId id) const {
  for (const auto& p : parameters)
    if (p.Id == id) return &p;
  return nullptr;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
  AnimatorLayer& layer = layers.emplace_back();
  layer.Name = std::move(name);
  layer.Weight = weight;
  return layer;
}

namespace {

bool IsNumeric(AnimatorParameterType type) {
  return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
}

bool ConditionFits(ConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case ConditionMode::If:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case ConditionMode::IfNot:
      return type == AnimatorParameterType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
      return IsNumeric(type);
    case ConditionMode::Equals:
    case ConditionMode::NotEqual:
      return type == AnimatorParameterType::Int;
  }
  return false;
}

}  // namespace

bool AnimatorController::Validate(Log& log) const {
  bool ok = true;
  auto problem = [&](const std::string& where, const std::string& what) {
    log.Error(Concat("Animator controller ", Name, ": ", where, ": ", what));
    ok = false;
  };
  for (std::size_t i = 0; i < parameters.size(); ++i)
    for (std::size_t j = i + 1; j < parameters.size(); ++j)
      if (parameters[i].Id == parameters[j].Id)
        problem("parameter " + parameters[j].Name,
                parameters[i].Name == parameters[j].Name ? "is declared twice"
                                                          : "has the hash of " + parameters[i].Name);
  auto checkFloat = [&](const std::string& where, ParameterId id) {
    const AnimatorParameter* p = FindParameter(id);
    if (!p)
      problem(where, "names no parameter");
    else if (p->Type != AnimatorParameterType::Float)
      problem(where, "parameter " + p->Name + " is not a float");
  };
  for (const AnimatorLayer& layer : layers) {
    const std::string layerName = "layer " + layer.Name;
    const int stateCount = static_cast<int>(layer.States.size());
    if (stateCount == 0) {
      problem(layerName, "has no states");
      continue;
    }
    if (layer.DefaultState < 0 || layer.DefaultState >= stateCount)
      problem(layerName, "default state is out of range");
    for (const AnimatorState& state : layer.States) {
      const std::string where = layerName + " state " + state.Name;
      const AnimatorMotion& m = state.Motion;
      if (m.Kind != MotionKind::None && m.Children.empty()) problem(where, "has no clips");
      if (m.Children.size() > kMaxBlendChildren)
        problem(where, "blends more than " + std::to_string(kMaxBlendChildren) + " clips");
      for (const BlendChild& child : m.Children)
        if (!child.Clip) problem(where, "has an empty clip");
      if (m.Kind == MotionKind::Blend1D || m.Kind == MotionKind::Blend2D)
        checkFloat(where + " blend x", m.ParameterX);
      if (m.Kind == MotionKind::Blend2D) checkFloat(where + " blend y", m.ParameterY);
      if (state.SpeedParameter.IsValid()) checkFloat(where + " speed", state.SpeedParameter);
    }
    for (std::size_t t = 0; t < layer.Transitions.size(); ++t) {
      const AnimatorTransition& tr = layer.Transitions[t];
      const std::string where = layerName + " transition " + std::to_string(t);
      if (tr.From != kAnyState && (tr.From < 0 || tr.From >= stateCount))
        problem(where, "source state is out of range");
      if (tr.To < 0 || tr.To >= stateCount) problem(where, "destination state is out of range");
      if (tr.Conditions.empty() && !tr.HasExitTime)
        problem(where, "has neither conditions nor an exit time");
      for (const AnimatorCondition& c : tr.Conditions) {
        const AnimatorParameter* p = FindParameter(c.Parameter);
        if (!p)
          problem(where, "condition names no parameter");
        else if (!ConditionFits(c.Mode, p->Type))
          problem(where, "condition does not fit parameter " + p->Name);
      }
    }
  }
  return ok;
}

// --- Animator: parameters --------------------------------------------------------------------

namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

void Animator::WarnOnce(ParameterId id, std::string_view message) {
  if (std::find(warned.begin(), warned.end(), id.Value) != warned.end()) return;
  warned.push_back(id.Value);
  GetLog().Warning(Concat("Animator on ", Name(), ": ", message));
}

const Animator::Parameter* Animator::FindSlot(ParameterId id) const {
  for (const auto& p : parameters)
    if (p.Id == id) return &p;
  return nullptr;
}

Animator::Parameter* Animator::FindSlot(ParameterId id, AnimatorParameterType type,
                                        const char* operation, std::string_view name) {
  if (!controller) return nullptr;
  Parameter* slot = nullptr;
  for (auto& p : parameters)
    if (p.Id == id) slot = &p;
  if (!slot) {
    if (name.empty())
      WarnOnce(id, Concat(operation, ": no parameter with hash ", id.Value, " in controller ",
                          controller->Name));
    else
      WarnOnce(id, Concat(operation, ": no parameter ", name, " in controller ", controller->Name));
    return nullptr;
  }
  // Bools and triggers share a switch; a trigger set through SetBool is still a trigger.
  const bool boolish = (type == AnimatorParameterType::Bool) &&
                       (slot->Type == AnimatorParameterType::Trigger);
  if (slot->Type != type && !boolish) {
    const AnimatorParameter* p = controller->FindParameter(id);
    WarnOnce(id, Concat(operation, ": parameter ", p ? p->Name : std::string("?"), " is a ",
                        TypeName(slot->Type)));
    return nullptr;
  }
  return slot;
}

void Animator::SetFloat(ParameterId id, float value) {
  if (auto* p = FindSlot(id, AnimatorParameterType::Float, "SetFloat")) p->Float = value;
}
void Animator::SetInteger(ParameterId id, int value) {
  if (auto* p = FindSlot(id, AnimatorParameterType::Int, "SetInteger")) p->Int = value;
}
void Animator::SetBool(ParameterId id, bool value) {
  if (auto* p = FindSlot(id, AnimatorParameterType::Bool, "SetBool")) p->Bool = value;
}
void Animator::SetTrigger(ParameterId id) {
  if (auto* p = FindSlot(id, AnimatorParameterType::Trigger, "SetTrigger")) p->Bool = true;
}
void Animator::ResetTrigger(ParameterId id) {
  if (auto* p = FindSlot(id, AnimatorParameterType::Trigger, "ResetTrigger")) p->Bool = false;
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

void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = FindSlot(ParameterId(name), AnimatorParameterType::Float, "SetFloat", name))
    p->Float = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* p = FindSlot(ParameterId(name), AnimatorParameterType::Int, "SetInteger", name))
    p->Int = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = FindSlot(ParameterId(name), AnimatorParameterType::Bool, "SetBool", name))
    p->Bool = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (auto* p = FindSlot(ParameterId(name), AnimatorParameterType::Trigger, "SetTrigger", name))
    p->Bool = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = FindSlot(ParameterId(name), AnimatorParameterType::Trigger, "ResetTrigger", name))
    p->Bool = false;
}

// --- Animator: set-up ------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
  controller = std::move(value);
  ResetRuntime();
}

void Animator::ResetRuntime() {
  parameters.clear();
  layers.clear();
  warned.clear();
  pendingEvents.clear();
  if (!controller) {
    bones.clear();
    clipBindings.clear();
    return;
  }
  for (const AnimatorParameter& p : controller->Parameters()) {
    Parameter slot;
    slot.Id = p.Id;
    slot.Type = p.Type;
    slot.Float = p.Default;
    slot.Int = static_cast<int>(std::lround(p.Default));
    slot.Bool = p.Type == AnimatorParameterType::Bool && p.Default != 0.f;
    parameters.push_back(slot);
  }
  layers.resize(controller->Layers().size());
  for (std::size_t l = 0; l < layers.size(); ++l) layers[l].Weight = controller->Layers()[l].Weight;
  PlayDefaultStates();
  pendingEvents.reserve(16);
  Rebind();
}

namespace {

Transform* FindDescendant(Transform& root, std::string_view name) {
  if (root.Object().Name() == name) return &root;
  for (Transform* child : root.Children())
    if (Transform* found = FindDescendant(*child, name)) return found;
  return nullptr;
}

}  // namespace

int Animator::ClipBindingOf(const AnimationClip* clip) {
  for (std::size_t i = 0; i < clipBindings.size(); ++i)
    if (clipBindings[i].Clip == clip) return static_cast<int>(i);
  ClipBinding binding;
  binding.Clip = clip;
  for (const BoneTrack& track : clip->Tracks) {
    const bool known = std::any_of(bones.begin(), bones.end(),
                                   [&](const Bone& b) { return b.Name == track.Bone; });
    if (known) continue;
    Bone bone;
    bone.Name = track.Bone;
    bones.push_back(std::move(bone));
  }
  clipBindings.push_back(std::move(binding));
  return static_cast<int>(clipBindings.size()) - 1;
}

void Animator::Rebind() {
  // A bone already bound keeps the rest pose it had then: it may be posed by now.
  std::vector<Bone> previous = std::move(bones);
  bones.clear();
  clipBindings.clear();
  if (!controller) return;
  // Every clip the controller plays gets a binding; every bone any of them names gets a slot.
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& def = controller->Layers()[l];
    LayerRuntime& layer = layers[l];
    layer.ChildClip.assign(def.States.size(), {});
    for (std::size_t s = 0; s < def.States.size(); ++s)
      for (const BlendChild& child : def.States[s].Motion.Children)
        layer.ChildClip[s].push_back(child.Clip ? ClipBindingOf(child.Clip.get()) : -1);
  }
  for (Bone& bone : bones) {
    Transform* t = FindDescendant(GetTransform(), bone.Name);
    if (!t) {
      GetLog().Warning(Concat("Animator on ", Name(), ": no bone named ", bone.Name,
                              " under the body; its tracks are ignored"));
      continue;
    }
    bone.Object = &t->Object();
    bone.RestPosition = t->LocalPosition();
    bone.RestRotation = t->LocalRotation();
    for (const Bone& old : previous) {
      if (old.Name != bone.Name || old.Object.Get() != &t->Object()) continue;
      bone.RestPosition = old.RestPosition;
      bone.RestRotation = old.RestRotation;
    }
  }
  for (ClipBinding& binding : clipBindings) {
    binding.BoneTrack.assign(bones.size(), -1);
    for (std::size_t b = 0; b < bones.size(); ++b)
      for (std::size_t t = 0; t < binding.Clip->Tracks.size(); ++t)
        if (binding.Clip->Tracks[t].Bone == bones[b].Name) binding.BoneTrack[b] = static_cast<int>(t);
  }
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& def = controller->Layers()[l];
    layers[l].Mask.assign(bones.size(), def.Mask.empty() ? 1 : 0);
    for (std::size_t b = 0; b < bones.size(); ++b)
      if (std::find(def.Mask.begin(), def.Mask.end(), bones[b].Name) != def.Mask.end())
        layers[l].Mask[b] = 1;
  }
  layerPose.assign(bones.size(), Accum{});
  finalPose.assign(bones.size(), Accum{});
}

std::size_t Animator::BoundBoneCount() const {
  return static_cast<std::size_t>(
      std::count_if(bones.begin(), bones.end(), [](const Bone& b) { return bool(b.Object); }));
}

Transform* Animator::FindBone(std::string_view name) const {
  for (const Bone& bone : bones)
    if (bone.Name == name) return bone.Object ? &bone.Object->GetTransform() : nullptr;
  return nullptr;
}

void Animator::OnCreated() {
  // Bones built after SetController (in the same template) are found now.
  if (controller) Rebind();
}

void Animator::OnEnabled() { AnimationSystem::Of(GetScene()).Register(*this); }

void Animator::OnDisabled() {
  if (auto* system = GetScene().GetModule<AnimationSystem>()) system->Unregister(*this);
}

// --- Animator: states ------------------------------------------------------------------------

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

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  CrossFade(state, 0.f, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  if (!controller) return;
  if (layer < 0 || layer >= static_cast<int>(layers.size())) {
    GetLog().Warning(Concat("Animator on ", Name(), ": no layer ", layer));
    return;
  }
  const int index = controller->Layers()[layer].FindState(state);
  if (index < 0) {
    GetLog().Warning(Concat("Animator on ", Name(), ": no state ", state, " in layer ",
                            controller->Layers()[layer].Name));
    return;
  }
  BeginTransition(layer, index, std::max(0.f, seconds), std::max(0.f, normalizedTime));
}

void Animator::PlayDefaultStates() {
  if (!controller) return;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& def = controller->Layers()[l];
    if (def.States.empty()) continue;
    const int start = std::clamp(def.DefaultState, 0, static_cast<int>(def.States.size()) - 1);
    BeginTransition(static_cast<int>(l), start, 0.f, 0.f);
  }
}

int Animator::CurrentState(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const LayerRuntime& l = layers[layer];
  return l.Count > 0 ? l.Playing[l.Count - 1].State : -1;
}

std::string_view Animator::CurrentStateName(int layer) const {
  const AnimatorState* s = StateOf(layer, CurrentState(layer));
  return s ? std::string_view(s->Name) : std::string_view();
}

bool Animator::IsInState(std::string_view state, int layer) const {
  return CurrentState(layer) >= 0 && CurrentStateName(layer) == state;
}

float Animator::NormalizedTime(int layer) const {
  if (CurrentState(layer) < 0) return 0.f;
  const LayerRuntime& l = layers[layer];
  return l.Playing[l.Count - 1].Time;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < static_cast<int>(layers.size()) && layers[layer].Fading;
}

float Animator::TransitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 1.f;
  const LayerRuntime& l = layers[layer];
  return l.FadeDuration > 0.f ? std::min(1.f, l.FadeElapsed / l.FadeDuration) : 1.f;
}

float Animator::StateWeight(int state, int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return 0.f;
  const LayerRuntime& l = layers[layer];
  float weight = 0.f;
  for (int i = 0; i < l.Count; ++i)
    if (l.Playing[i].State == state) weight += l.Playing[i].Weight;
  return weight;
}

int Animator::LayerCount() const { return static_cast<int>(layers.size()); }

float Animator::LayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers[layer].Weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < LayerCount()) layers[layer].Weight = std::clamp(weight, 0.f, 1.f);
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
    p.PrevTime = p.Time;
    p.Time += seconds * StateSpeed(layer, p.State) / StateLength(layer, p);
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

// --- System ----------------------------------------------------------------------------------

AnimationSystem& AnimationSystem::Of(Scene& scene) {
  if (auto* system = scene.GetModule<AnimationSystem>()) return *system;
  return scene.AddModule<AnimationSystem>(scene);
}

void AnimationSystem::Register(Animator& animator) {
  if (animator.systemSlot < animators.size() && animators[animator.systemSlot] == &animator) return;
  animator.systemSlot = animators.size();
  animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  const std::size_t slot = animator.systemSlot;
  if (slot >= animators.size() || animators[slot] != &animator) return;
  animators[slot] = nullptr;
  animator.systemSlot = static_cast<std::size_t>(-1);
  ++vacant;
  if (!stepping) Compact();
}

void AnimationSystem::Compact() {
  if (vacant == 0) return;
  std::size_t out = 0;
  for (Animator* a : animators) {
    if (!a) continue;
    a->systemSlot = out;
    animators[out++] = a;
  }
  animators.resize(out);
  vacant = 0;
}

void AnimationSystem::OnAnimationPhase() {
  const Time& time = scene.GetTime();
  stepping = true;
  // Animators enabled by an event handler start next frame.
  const std::size_t count = animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators[i];
    if (!animator || !animator->IsActiveAndEnabled()) continue;
    animator->Advance(animator->UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
  }
  stepping = false;
  Compact();
}

}  // namespace sj
