// The animation state machine: an AnimatorController (parameters, layers of states that play a
// clip or a 1D/2D blend of clips, transitions on conditions with cross-fades and exit times) and
// the Animator component that runs one on an animated body, poses its bone transforms every
// frame and delivers the clips' events to the body's AnimationEventReceiver components. The
// AnimationSystem module steps every enabled Animator in the scene's animation phase. Boxers
// (their movement, gloves, health and ragdoll) drive their bodies through it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace sj {

// --- Parameters ------------------------------------------------------------------------------
// Parameters are named; a ParameterId is the name hashed once (FNV-1a), so per-frame setters
// never compare strings. Keep one in a static const or a member: `ParameterId("Forward")`.

constexpr std::uint32_t HashAnimatorName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

struct ParameterId {
  std::uint32_t Value = 0;  // 0 = none
  constexpr ParameterId() = default;
  constexpr explicit ParameterId(std::string_view name) : Value(HashAnimatorName(name)) {}
  constexpr bool IsValid() const { return Value != 0; }
  constexpr bool operator==(const ParameterId&) const = default;
};

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string Name;
  ParameterId Id;
  AnimatorParameterType Type = AnimatorParameterType::Float;
  float Default = 0.f;  // floats as they are; ints rounded; bools true when not 0
};

// --- Controller definition -------------------------------------------------------------------

enum class ConditionMode : std::uint8_t {
  If,        // bool true, or trigger set
  IfNot,     // bool false
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
  ParameterId Parameter;
  ConditionMode Mode = ConditionMode::If;
  float Threshold = 0.f;
};

// One clip of a motion; a blend places it at a threshold (1D: Position.x) or a point (2D).
struct BlendChild {
  std::shared_ptr<const AnimationClip> Clip;
  glm::vec2 Position{0.f};
};

enum class MotionKind : std::uint8_t { None, Clip, Blend1D, Blend2D };

inline constexpr std::size_t kMaxBlendChildren = 8;

struct AnimatorMotion {
  MotionKind Kind = MotionKind::None;
  std::vector<BlendChild> Children;  // a clip motion has exactly one
  ParameterId ParameterX;            // blends: the parameter along x (1D: the only one)
  ParameterId ParameterY;            // 2D blends: the parameter along y

  static AnimatorMotion Clip(std::shared_ptr<const AnimationClip> clip);
  // Children at thresholds along one float parameter, linearly blended, clamped at the ends.
  static AnimatorMotion Blend1D(ParameterId parameter, std::vector<BlendChild> children);
  // Children at points of two float parameters, blended by gradient bands (freeform
  // cartesian), so any layout of points works: e.g. idle at (0,0), walks at the unit points.
  static AnimatorMotion Blend2D(ParameterId x, ParameterId y, std::vector<BlendChild> children);
};

struct AnimatorState {
  std::string Name;
  AnimatorMotion Motion;       // None = an empty state (lets lower layers through)
  float Speed = 1.f;           // multiplies the animator's speed
  ParameterId SpeedParameter;  // when set, a float parameter multiplies the speed too
};

// From this "state" a transition can leave whatever state the layer is in.
inline constexpr int kAnyState = -1;

struct AnimatorTransition {
  int From = kAnyState;
  int To = 0;
  std::vector<AnimatorCondition> Conditions;  // all must hold
  float Duration = 0.1f;                      // cross-fade seconds (animator time)
  bool HasExitTime = false;
  float ExitTime = 1.f;                       // normalized time of the source state
  float Offset = 0.f;                         // normalized start time of the destination
  bool CanTransitionToSelf = false;           // any-state transitions only

  // Builders, chained: layer.AddTransition(kAnyState, hook).OnTrigger(id).Fade(0.05f).
  AnimatorTransition& OnTrigger(ParameterId trigger);
  AnimatorTransition& When(ParameterId parameter, ConditionMode mode, float threshold = 0.f);
  AnimatorTransition& Fade(float seconds);
  AnimatorTransition& ExitAt(float normalizedTime);
  AnimatorTransition& StartAt(float normalizedTime);
  AnimatorTransition& ToSelf(bool value = true);
};

struct AnimatorLayer {
  std::string Name;
  float Weight = 1.f;
  // Bones this layer drives; empty = every bone. Higher layers override lower ones on their
  // bones by their weight (an empty state weighs nothing, so a masked arm layer idles in one).
  std::vector<std::string> Mask;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> Transitions;
  int DefaultState = 0;

  int AddState(AnimatorState state);
  int AddClipState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.f);
  int AddEmptyState(std::string name);
  // The reference stays valid until the next AddTransition on this layer.
  AnimatorTransition& AddTransition(int from, int to);
  // Index of the state, or -1.
  int FindState(std::string_view name) const;
};

// Shared, immutable once animators use it (hand it over as shared_ptr<const ...>).
class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : Name(std::move(name)) {}

  std::string Name;

  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.f);
  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  const AnimatorParameter* FindParameter(ParameterId id) const;

  // Layers keep their address as more are added.
  AnimatorLayer& AddLayer(std::string name, float weight = 1.f);
  std::deque<AnimatorLayer>& Layers() { return layers; }
  const std::deque<AnimatorLayer>& Layers() const { return layers; }

  // Checks every reference (states, parameters and their types, clips, blend sizes, name
  // collisions) and logs one line per problem naming the controller; false when any is found.
  bool Validate(Log& log) const;

 private:
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;
};

// --- Events ----------------------------------------------------------------------------------

class Animator;

struct AnimationEventArgs {
  std::string_view String;
  int Int = 0;
  float Float = 0.f;
  const AnimationClip* Clip = nullptr;
  float Time = 0.f;  // the event's clip time
  Animator* Source = nullptr;
  int Layer = 0;
  std::string_view State;
};

// Implemented by components on the animated body (the Animator's object) that want the clips'
// events; the function name is the event's "function". Return true when the function is yours.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) = 0;
};

// --- Animator --------------------------------------------------------------------------------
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

// --- The module ------------------------------------------------------------------------------
// Steps every enabled Animator on an active object once per frame in the animation phase, in
// the order they were enabled, with the frame's scaled time (real time for UseUnscaledTime).
class AnimationSystem : public SceneModule {
 public:
  explicit AnimationSystem(Scene& scene) : scene(scene) {}

  // The scene's system, added on first use. The app adds it at start-up, so that first use
  // never falls inside a frame phase.
  static AnimationSystem& Of(Scene& scene);

  void OnAnimationPhase() override;
  std::size_t AnimatorCount() const { return animators.size() - vacant; }

  // Animator side.
  void Register(Animator& animator);
  void Unregister(Animator& animator);

 private:
  void Compact();

  Scene& scene;
  std::vector<Animator*> animators;
  std::size_t vacant = 0;
  bool stepping = false;
};

}  // namespace sj
