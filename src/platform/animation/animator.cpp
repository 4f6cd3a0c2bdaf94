// The Animator's own face: parameter setters, set-up (binding the bones its clips name) and the
// state queries and commands. The per-frame step and the lookups it shares are in
// animator_step.cpp.
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"
#include "platform/animation/animator_state.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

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

// Remembers the parameter, not the message: after one warning a different misuse of the same
// parameter stays silent too. ResetRuntime clears the memory. This keeps a setter called each
// frame from flooding the log.
void Animator::WarnOnce(ParameterId id, std::string_view message) {
  if (std::find(warned.begin(), warned.end(), id.Value) != warned.end()) return;
  warned.push_back(id.Value);
  GetLog().Warning(Concat("Animator on ", Name(), ": ", message));
}

// Shared by all setters: finds the runtime slot and checks its type, or warns and returns null, in
// which case the setter does nothing. With no controller it returns null without a warning. The
// pointer leads into parameters and lasts only until the next ResetRuntime.
Animator::Parameter* Animator::FindSlot(ParameterId id, AnimatorParameterType type,
                                        const char* operation, std::string_view name) {
  if (!controller) return nullptr;
  Parameter* slot = nullptr;
  for (auto& p : parameters)
    if (p.Id == id) slot = &p;
  if (!slot) {
    // Callers that hold only an id have no name to show, so the message falls back to the hash.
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
  // The exception goes one way: SetBool may drive a trigger, but SetTrigger on a bool is refused,
  // as is any mix of float and integer.
  if (slot->Type != type && !boolish) {
    // Slots hold only the id, so the readable name comes from the controller.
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
// A trigger is stored in the same Bool field as a bool parameter; setting it twice before it is
// cleared counts once.
void Animator::SetTrigger(ParameterId id) {
  if (auto* p = FindSlot(id, AnimatorParameterType::Trigger, "SetTrigger")) p->Bool = true;
}
void Animator::ResetTrigger(ParameterId id) {
  if (auto* p = FindSlot(id, AnimatorParameterType::Trigger, "ResetTrigger")) p->Bool = false;
}

// The name overloads build the id from the name on each call and pass the name along only for the
// warning text.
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

// Rebuilds all per-animator state from the controller, so parameter values, layer weights and
// earlier warnings are lost. The order matters: layers must be sized before the default states
// start and before Rebind fills their tables.
void Animator::ResetRuntime() {
  parameters.clear();
  layers.clear();
  warned.clear();
  pendingEvents.clear();
  if (!controller) {
    // Without a controller the bones are dropped along with their remembered rest poses. With one
    // they stay until Rebind, which carries those poses over.
    bones.clear();
    clipBindings.clear();
    return;
  }
  for (const AnimatorParameter& p : controller->Parameters()) {
    Parameter slot;
    slot.Id = p.Id;
    slot.Type = p.Type;
    slot.Float = p.Default;
    // Each slot gets the default in every form, with halves rounded away from zero: 2.5 becomes 3
    // and -2.5 becomes -3.
    slot.Int = static_cast<int>(std::lround(p.Default));
    // A trigger starts unset even if its default is not zero.
    slot.Bool = p.Type == AnimatorParameterType::Bool && p.Default != 0.f;
    parameters.push_back(slot);
  }
  layers.resize(controller->Layers().size());
  // The weight is copied because the controller is const; SetLayerWeight changes only this
  // animator's copy.
  for (std::size_t l = 0; l < layers.size(); ++l) layers[l].Weight = controller->Layers()[l].Weight;
  PlayDefaultStates();
  pendingEvents.reserve(16);
  Rebind();
}

namespace {

// Searches depth first, starting with the root itself. If several objects share the name, the
// first one met wins.
Transform* FindDescendant(Transform& root, std::string_view name) {
  if (root.Object().Name() == name) return &root;
  for (Transform* child : root.Children())
    if (Transform* found = FindDescendant(*child, name)) return found;
  return nullptr;
}

}  // namespace

// Returns the index of the clip's binding, adding one on first sight, so states that share a clip
// share a binding. It also adds a slot for each bone not yet listed. The BoneTrack table stays
// empty here, because later clips may still add bones.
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

// Works in passes that depend on each other: collect clips and bone names, find the bone objects,
// then size the track tables, masks and pose buffers to the final bone count. All of these share
// the bone index, so a change to bones calls for a full rebind.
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
    // Indexed by state and then by blend child; each entry is a clip binding, or -1 for a child
    // without a clip.
    layer.ChildClip.assign(def.States.size(), {});
    for (std::size_t s = 0; s < def.States.size(); ++s)
      for (const BlendChild& child : def.States[s].Motion.Children)
        layer.ChildClip[s].push_back(child.Clip ? ClipBindingOf(child.Clip.get()) : -1);
  }
  for (Bone& bone : bones) {
    Transform* t = FindDescendant(GetTransform(), bone.Name);
    // A missing bone keeps its slot with no object, so the shared bone indices do not shift.
    if (!t) {
      GetLog().Warning(Concat("Animator on ", Name(), ": no bone named ", bone.Name,
                              " under the body; its tracks are ignored"));
      continue;
    }
    bone.Object = &t->Object();
    bone.RestPosition = t->LocalPosition();
    bone.RestRotation = t->LocalRotation();
    for (const Bone& old : previous) {
      // The old rest pose is reused only for the very same object. A new object under the same
      // name takes its present local pose as rest.
      if (old.Name != bone.Name || old.Object.Get() != &t->Object()) continue;
      bone.RestPosition = old.RestPosition;
      bone.RestRotation = old.RestRotation;
    }
  }
  for (ClipBinding& binding : clipBindings) {
    // Maps each bone to its track in this clip, or -1. With bones hip, arm, head and tracks arm,
    // hip the table is 1, 0, -1.
    binding.BoneTrack.assign(bones.size(), -1);
    for (std::size_t b = 0; b < bones.size(); ++b)
      for (std::size_t t = 0; t < binding.Clip->Tracks.size(); ++t)
        if (binding.Clip->Tracks[t].Bone == bones[b].Name) binding.BoneTrack[b] = static_cast<int>(t);
  }
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& def = controller->Layers()[l];
    // An empty mask in the definition lets the layer affect all bones; otherwise only the bones it
    // names get 1.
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

// Knows only bones named by some clip of the controller, not every object under the body. A bone
// that was named but not found gives null as well.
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
  // Looks the module up instead of calling Of, so that disabling never adds a module to the scene.
  if (auto* system = GetScene().GetModule<AnimationSystem>()) system->Unregister(*this);
}

// --- Animator: states ------------------------------------------------------------------------

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // A cross-fade of zero seconds, so unknown layers and states are reported in the same way.
  CrossFade(state, 0.f, layer, normalizedTime);
}

// An unknown layer or state is logged and leaves what is playing untouched. With no controller the
// call does nothing.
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
  // Negative values become 0. Since 0 is the first argument of max, a value that is not a number
  // becomes 0 too.
  BeginTransition(layer, index, std::max(0.f, seconds), std::max(0.f, normalizedTime));
}

void Animator::PlayDefaultStates() {
  if (!controller) return;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& def = controller->Layers()[l];
    // This must come before the clamp, whose upper bound would be -1 for a layer without states.
    if (def.States.empty()) continue;
    // An index outside the list moves to the nearest state: with three states, 7 becomes 2 and -1
    // becomes 0.
    const int start = std::clamp(def.DefaultState, 0, static_cast<int>(def.States.size()) - 1);
    BeginTransition(static_cast<int>(l), start, 0.f, 0.f);
  }
}

// The last playing entry counts as the current state; -1 means an unknown layer or nothing
// playing.
int Animator::CurrentState(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const LayerRuntime& l = layers[layer];
  return l.Count > 0 ? l.Playing[l.Count - 1].State : -1;
}

// The view points at the name held by the state, so it must not outlive the controller.
std::string_view Animator::CurrentStateName(int layer) const {
  const AnimatorState* s = StateOf(layer, CurrentState(layer));
  return s ? std::string_view(s->Name) : std::string_view();
}

bool Animator::IsInState(std::string_view state, int layer) const {
  // Without the first test, an empty name would match a layer that plays nothing.
  return CurrentState(layer) >= 0 && CurrentStateName(layer) == state;
}

float Animator::NormalizedTime(int layer) const {
  // Also covers a bad layer index, for which CurrentState gives -1, so the lookups below stay in
  // range.
  if (CurrentState(layer) < 0) return 0.f;
  const LayerRuntime& l = layers[layer];
  return l.Playing[l.Count - 1].Time;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < static_cast<int>(layers.size()) && layers[layer].Fading;
}

// Runs from 0 to 1: 0.1 seconds into a fade of 0.4 gives 0.25. A layer that is not fading, or does
// not exist, reports 1.
float Animator::TransitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 1.f;
  const LayerRuntime& l = layers[layer];
  return l.FadeDuration > 0.f ? std::min(1.f, l.FadeElapsed / l.FadeDuration) : 1.f;
}

// Adds up each playing entry of the state, so two entries weighing 0.3 and 0.5 give 0.8. The
// layer's own weight is not included.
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

// Clamps to 0..1 and ignores an unknown layer. The value lasts until ResetRuntime copies the
// controller's weight again.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < LayerCount()) layers[layer].Weight = std::clamp(weight, 0.f, 1.f);
}

}  // namespace sj
