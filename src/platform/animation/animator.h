// The Animator component: runs an AnimatorController on an animated body, poses the bones its
// clips name every step and delivers the clips' events to the body's AnimationEventReceiver
// components. Boxers (their movement, gloves, health and ragdoll) drive their bodies through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/animator_motion.h"
#include "platform/animation/animator_parameter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class AnimationClip;
class AnimatorController;
class SceneObject;
class Transform;
struct AnimationEvent;
struct AnimationEventArgs;
struct AnimatorState;
struct AnimatorTransition;

// Rules of one step (Advance), per layer in order:
//  1. transitions are tested on the parameters as they are now: any-state transitions first (in
//     order), then those of the current state (not while it is still fading in); the first
//     that holds starts, consuming the triggers it tests;
//  2. every playing state advances by seconds x Animator::Speed x state speed;
//  3. the current (destination) state's events whose time was reached are collected: each
//     exactly once per pass of the clip, also when a long frame jumps over it; states fading
//     out raise nothing, so an interrupted punch never reaches its impact;
//  4. cross-fades move on; then the pose is written to the bones and the collected events are
//     delivered, so receivers see the pose of the frame in which their event fired.
class Animator : public Component {
 public:
  // Tuning fields.
  float Speed = 1.f;             // multiplies every state's speed; below 0 counts as 0
  bool UseUnscaledTime = false;  // real time, for bodies that move while the game is slowed

  // Resets every layer to its default state and parameters to their defaults, then binds the
  // bones the controller's clips name, found by name among this object's descendants.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller.get(); }

  // Parameters. An unknown name or a type mismatch logs one warning and is ignored.
  void SetFloat(ParameterId id, float value);
  void SetInteger(ParameterId id, int value);
  void SetBool(ParameterId id, bool value);
  void SetTrigger(ParameterId id);
  void ResetTrigger(ParameterId id);
  float GetFloat(ParameterId id) const;
  int GetInteger(ParameterId id) const;
  bool GetBool(ParameterId id) const;  // also answers whether a trigger is set
  bool HasParameter(ParameterId id) const;
  // By name: hashes on every call, and warnings can name the parameter.
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(ParameterId(name)); }
  bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }

  // States. An unknown state or layer logs a warning and changes nothing.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.f);
  void CrossFade(std::string_view state, float seconds, int layer = 0, float normalizedTime = 0.f);
  // Every layer back to its default state at its start (parameters stay as they are).
  void PlayDefaultStates();
  // The current state of the layer (the destination while cross-fading), or -1.
  int CurrentState(int layer = 0) const;
  std::string_view CurrentStateName(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const;
  // Passes of the current state, unwrapped: 1.5 is half-way through a loop's second pass.
  float NormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // 0..1 through the running cross-fade (1 when none runs).
  float TransitionProgress(int layer = 0) const;
  // How much of the layer's output the state gives now (0 when it does not play).
  float StateWeight(int state, int layer = 0) const;
  int LayerCount() const;
  float LayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Bones: re-finds them by name; a bone seen for the first time gives its current local
  // placement as its rest pose (bones bound before keep theirs).
  void Rebind();
  std::size_t BoundBoneCount() const;
  // A bound bone by name, or null.
  Transform* FindBone(std::string_view name) const;

  // One step of `seconds` of animator time (before Speed). The AnimationSystem calls it with
  // the frame's scaled (or real) time; tests and tools may call it directly.
  void Advance(float seconds);

  // Raised for every delivered event, after the body's receivers.
  Event<std::string_view, const AnimationEventArgs&> OnEventRaised;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AnimationSystem;

  static constexpr int kMaxPlaying = 4;

  struct Parameter {
    ParameterId Id;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float Float = 0.f;
    int Int = 0;
    bool Bool = false;
  };
  struct PlayingState {
    int State = -1;
    float Time = 0.f;      // normalized, unwrapped
    float PrevTime = 0.f;  // before the last advance
    float StartWeight = 0.f;
    float Weight = 0.f;
    bool Entered = true;   // the first advance includes the start time for events
    std::array<float, kMaxBlendChildren> ChildWeights{};
  };
  struct LayerRuntime {
    std::array<PlayingState, kMaxPlaying> Playing{};
    int Count = 0;  // Playing[Count - 1] is the current state
    float FadeDuration = 0.f;
    float FadeElapsed = 0.f;
    bool Fading = false;
    float Weight = 1.f;
    std::vector<std::uint8_t> Mask;  // per bound bone
    std::vector<std::vector<int>> ChildClip;  // [state][child] -> clip binding
  };
  struct Bone {
    std::string Name;
    Ref<SceneObject> Object;
    glm::vec3 RestPosition{0.f};
    glm::quat RestRotation{1.f, 0.f, 0.f, 0.f};
  };
  struct ClipBinding {
    const AnimationClip* Clip = nullptr;
    std::vector<int> BoneTrack;  // per bound bone: track index in the clip, or -1
  };
  struct Accum {
    glm::quat Rotation{0.f, 0.f, 0.f, 0.f};
    glm::vec3 Position{0.f};
  };
  struct PendingEvent {
    const AnimationEvent* Event;
    const AnimationClip* Clip;
    int Layer;
    int State;
  };

  Parameter* FindSlot(ParameterId id, AnimatorParameterType type, const char* operation,
                      std::string_view name = {});
  const Parameter* FindSlot(ParameterId id) const;
  void WarnOnce(ParameterId id, std::string_view message);
  void ResetRuntime();
  int ClipBindingOf(const AnimationClip* clip);
  const AnimatorState* StateOf(int layer, int state) const;
  bool StateLoops(int layer, int state) const;
  bool ConditionsHold(const AnimatorTransition& transition) const;
  bool ExitTimeReached(const AnimatorTransition& transition, int layer, const PlayingState& p) const;
  void ConsumeTriggers(const AnimatorTransition& transition);
  void CheckTransitions(int layer);
  void BeginTransition(int layer, int state, float duration, float offset);
  void UpdateChildWeights(int layer, PlayingState& playing) const;
  float StateLength(int layer, const PlayingState& playing) const;
  float StateSpeed(int layer, int state) const;
  void AdvanceLayer(int layer, float seconds);
  void CollectEvents(int layer, const PlayingState& playing);
  void WritePose();
  void DeliverEvents();

  std::shared_ptr<const AnimatorController> controller;
  std::vector<Parameter> parameters;
  std::vector<LayerRuntime> layers;
  std::vector<Bone> bones;
  std::vector<ClipBinding> clipBindings;
  std::vector<Accum> layerPose;   // scratch, per bone
  std::vector<Accum> finalPose;   // scratch, per bone
  std::vector<PendingEvent> pendingEvents;
  std::vector<std::uint32_t> warned;
  std::size_t systemSlot = static_cast<std::size_t>(-1);
};

}  // namespace sj
