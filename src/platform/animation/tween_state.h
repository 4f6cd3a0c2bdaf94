// Private to the tween files of this folder: the TweenRunner's record of one tween, which the
// Tween and Sequence handles, the runner and the starting functions all read and write. Code
// outside this folder holds a handle instead.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/ease.h"
#include "platform/animation/tween.h"
#include "platform/core/ref.h"

namespace sj {

class Component;
class SceneObject;
class Transform;

struct TweenState {
  // What the tween animates; the transform kinds come first (below Value).
  enum class Kind : std::uint8_t {
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    PunchPosition,
    PunchScale,
    PunchRotation,
    Value,
    Delay,
    Sequence,
  };

  struct Entry {
    TweenId Child;  // invalid for a callback
    float Start = 0.f;
    float LastLocal = -1.f;
    bool Fired = false;  // callback run, or child's completion reported, in this loop
    std::function<void()> Callback;
  };

  std::uint32_t Index = 0;
  std::uint32_t Generation = 1;
  bool Alive = false;
  Kind TweenKind = Kind::Delay;
  std::uint8_t AxisMask = 7;
  bool Playing = true;
  bool Completed = false;
  bool Started = false;   // start value taken
  bool StartSet = false;  // start value given
  bool RealTime = false;
  bool AutoKill = true;
  bool Nested = false;
  bool HasTarget = false;
  bool HasUserId = false;
  LoopType Loop = LoopType::Restart;
  int Loops = 1;
  int LoopIndex = -1;  // the loop a sequence last drove
  Ease EaseType = kDefaultEase;
  int Vibrato = 10;
  float Elasticity = 1.f;
  float Delay = 0.f;
  float Duration = 0.f;
  float Position = 0.f;   // delay included
  float LastTime = 0.f;   // the sequence time last driven
  float LastStart = 0.f;  // where a Join goes
  std::int64_t UserId = 0;
  Ref<Lifetime> Target;
  const Component* TargetComponent = nullptr;
  const SceneObject* TargetObject = nullptr;
  Transform* TargetTransform = nullptr;
  glm::vec4 From{0.f};
  glm::vec4 To{0.f};
  glm::quat RotationFrom{1.f, 0.f, 0.f, 0.f};
  glm::quat RotationTo{1.f, 0.f, 0.f, 0.f};
  std::function<float(float)> Curve;
  std::function<glm::vec4()> Get;
  std::function<void(const glm::vec4&)> Set;
  std::function<void()> OnCompleteCallback;
  std::function<void()> OnUpdateCallback;
  std::vector<Entry> Entries;

  bool Infinite() const { return Loops < 0; }
  int LoopCount() const { return Loops < 0 ? 1 : std::max(Loops, 1); }
  // Seconds on a parent's timeline (an infinite loop plays once there).
  float Span() const { return Delay + Duration * static_cast<float>(LoopCount()); }
  float Total() const { return Infinite() ? std::numeric_limits<float>::infinity() : Span(); }

  // Back to a fresh slot; the entry list keeps its capacity for the next sequence.
  void Reset() {
    const std::uint32_t index = Index;
    const std::uint32_t generation = Generation;
    std::vector<Entry> keep = std::move(Entries);
    keep.clear();
    *this = TweenState{};
    Index = index;
    Generation = generation;
    Entries = std::move(keep);
  }
};

}  // namespace sj
