// The camera rig: virtual cameras that follow and frame transforms, a brain on the main camera
// that shows the highest-priority one and blends when cameras switch on or off, and camera
// shakes (impulse sources, shake profiles loaded from assets/camera/, a listener on the main
// camera). The game's follow and close-up cameras, its shakes and the creator's camera editor
// are built on it. The rig updates in the pre-render phase, after every OnAfterFrame.
#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/animation/ease.h"

namespace sj {

class Camera;
class Log;

struct LensSettings {
  float FieldOfView = 60.f;  // vertical, degrees
};

// Where a virtual camera wants the view: world placement and lens.
struct CameraState {
  glm::vec3 Position{0.f};
  glm::quat Rotation{1.f, 0.f, 0.f, 0.f};
  LensSettings Lens;
};

// Damping follows the usual rig rule: `seconds` is about the time to close 99% of a gap, the
// same at any frame rate; 0 (or a snap) closes it at once.
float DampFactor(float seconds, float deltaTime);

// A view the brain can show. It places its own transform every frame: with a Follow target it
// keeps FollowOffset from it (or, with a CameraFraming beside it, frames the target at the
// framing's distance); with a LookAt target it turns toward it; otherwise its transform is left
// as it is (placed by its parent, or set by code such as the creator's camera editor).
class VirtualCamera : public Component {
 public:
  // The live camera is the enabled one with the highest priority; ties go to the one switched
  // on last.
  int Priority = 10;
  Ref<SceneObject> Follow;
  Ref<SceneObject> LookAt;
  LensSettings Lens;
  // Without a framing component: the world-space offset kept from the Follow target.
  glm::vec3 FollowOffset{0.f, 3.f, -6.f};
  // Per world axis, seconds (see DampFactor).
  glm::vec3 FollowDamping{1.f, 1.f, 1.f};
  glm::vec3 LookAtOffset{0.f};
  float LookAtDamping = 0.f;  // seconds
  // Seconds the brain takes to blend to this camera when it goes live; negative uses the
  // brain's DefaultBlendTime.
  float BlendInTime = -1.f;
  // Damping in real time rather than game time.
  bool IgnoreTimeScale = false;

  void SetFollow(Transform* target);
  void SetLookAt(Transform* target);
  // The placement computed in the last update.
  const CameraState& State() const { return state; }
  // Skip damping once, e.g. after the target was teleported.
  void SnapToTargets() { snapNext = true; }
  // When it was last switched on (for priority ties).
  std::uint64_t ActivationStamp() const { return activationStamp; }

  void OnEnabled() override;
  void OnDisabled() override;

  // Engine side: one rig update.
  void UpdateState(float scaledDeltaTime, float realDeltaTime);

 private:
  CameraState state;
  std::uint64_t activationStamp = 0;
  bool snapNext = true;
};

// The framing of a virtual camera's Follow target (on the same object as the VirtualCamera):
// the camera keeps its rotation and moves so that the target sits at ScreenPosition,
// CameraDistance in front of it. Inside the dead zone the target may drift without the camera
// moving.
class CameraFraming : public Component {
 public:
  float CameraDistance = 10.f;
  // Viewport position of the target, 0..1 from the bottom-left; (0.5, 0.5) is the centre.
  glm::vec2 ScreenPosition{0.5f, 0.5f};
  // Width and height of the dead zone around ScreenPosition, as viewport fractions.
  glm::vec2 DeadZone{0.f, 0.f};
  // Per camera axis (right, up, along the view), seconds (see DampFactor).
  glm::vec3 Damping{1.f, 1.f, 1.f};
  // Added to the target's world position.
  glm::vec3 TrackedObjectOffset{0.f};

  // The position that frames `target` for a camera at `current` turned to `rotation`.
  // deltaTime <= 0 without snap keeps the camera still.
  glm::vec3 Frame(const glm::vec3& current, const glm::quat& rotation, const glm::vec3& target,
                  float fieldOfView, float aspect, float deltaTime, bool snap) const;
};

// On the main camera's object, beside its Camera: shows the live virtual camera and blends to a
// new one over its blend time with an ease in-out. A shake from a CameraImpulseListener on the
// same object is laid over the result.
class CameraBrain : public Component {
 public:
  float DefaultBlendTime = 2.f;  // seconds; 0 cuts
  Ease BlendEase = Ease::InOutSine;
  // Blends in real time rather than game time.
  bool IgnoreTimeScale = false;
  // Raised when the live camera changes (from may be null).
  Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

  VirtualCamera* ActiveVirtualCamera() const { return active.Get(); }
  bool IsBlending() const { return blending; }
  // How far the current blend has run, 0..1 before the ease; 1 when not blending.
  float BlendProgress() const;
  // The view before any shake.
  const CameraState& OutputState() const { return output; }

  void OnEnabled() override;
  void OnDisabled() override;

  // Engine side: one rig update over the rig's cameras.
  void UpdateBrain(const std::vector<VirtualCamera*>& cameras, float scaledDeltaTime,
                   float realDeltaTime);

 private:
  void ApplyToCamera(const CameraState& view);

  Ref<VirtualCamera> active;
  Ref<VirtualCamera> blendFrom;  // live source of the blend, if it still runs
  CameraState blendSnapshot;     // the view when the blend began
  CameraState output;
  glm::vec3 appliedShakeOffset{0.f};  // world offset laid on the transform last update
  glm::quat appliedShakeTurn{1.f, 0.f, 0.f, 0.f};
  float blendElapsed = 0.f;
  float blendDuration = 0.f;
  bool blending = false;
  bool hasOutput = false;
};

// --- Shakes --------------------------------------------------------------------------------------

// One sine component of a shake channel.
struct ShakeWave {
  float Frequency = 10.f;  // Hz
  float Amplitude = 0.f;   // units (position) or degrees (rotation)
  float Phase = 0.f;       // radians
};

// A shake profile (the raw signal of an impulse): waves per camera axis of position (x right,
// y up, z forward) and rotation (pitch, yaw, roll in degrees) under an envelope that rises over
// Attack, holds for Sustain and dies away over Decay. A pure function of time, so a shake looks
// the same at any frame rate and is exactly at rest once it is over.
struct CameraShakeSignal {
  std::string Name;
  float Attack = 0.f;
  float Sustain = 0.1f;
  float Decay = 0.3f;
  std::array<std::vector<ShakeWave>, 3> Position;
  std::array<std::vector<ShakeWave>, 3> Rotation;

  float Duration() const { return Attack + Sustain + Decay; }
  float Envelope(float seconds) const;
  // Offsets at `seconds` after the impulse; `seed` varies the phases between impulses.
  void Sample(float seconds, float frequencyGain, std::uint32_t seed, glm::vec3& position,
              glm::vec3& rotationDegrees) const;
};

// Reads a profile from JSON (see assets/camera/). Bad data gives a log line naming the file and
// the field and keeps that field's default; an unreadable file gives a profile without waves.
CameraShakeSignal LoadCameraShakeSignal(const std::string& path, Log& log);
CameraShakeSignal ParseCameraShakeSignal(const std::string& json, const std::string& source,
                                         Log& log);
// The standard profiles' files: "light", "medium" or "heavy" under assets/camera/.
std::string CameraShakeAssetPath(const std::string& name);

struct ImpulseDefinition {
  // The shake played by GenerateImpulse; replaceable between impulses.
  std::shared_ptr<const CameraShakeSignal> RawSignal;
  float AmplitudeGain = 1.f;
  float FrequencyGain = 1.f;
  // The shake runs in real time rather than game time.
  bool IgnoreTimeScale = false;
};

// Emits shakes that every CameraImpulseListener of the scene picks up.
class CameraImpulseSource : public Component {
 public:
  ImpulseDefinition Definition;

  // One shake of the current raw signal, scaled by force; nothing without a signal.
  void GenerateImpulse(float force = 1.f);
};

// On the main camera's object: the brain lays the sum of all running shakes over the view,
// after the blend.
class CameraImpulseListener : public Component {
 public:
  float Gain = 1.f;

  // The summed shake now: a position offset in camera space and a turn in degrees.
  void Sample(glm::vec3& position, glm::vec3& rotationDegrees) const;
};

// The rig's module: keeps the virtual cameras, brains and running impulses of the scene and
// updates them in the pre-render phase, so the view is placed before anything is drawn. Rig
// components add it when the app has not.
class CameraRig : public SceneModule {
 public:
  explicit CameraRig(Scene& scene);
  static CameraRig& Of(Scene& scene);

  struct Impulse {
    std::shared_ptr<const CameraShakeSignal> Signal;
    double Start = 0.0;
    float Amplitude = 1.f;
    float FrequencyGain = 1.f;
    std::uint32_t Seed = 0;
    bool RealTime = false;
  };
  void AddImpulse(const ImpulseDefinition& definition, float force);
  const std::vector<Impulse>& Impulses() const { return impulses; }
  // Seconds since an impulse started, on its own clock.
  float ImpulseAge(const Impulse& impulse) const;

  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);
  std::uint64_t NextActivationStamp() { return ++activationCounter; }

  void OnPreRenderPhase() override;

 private:
  Scene& scene;
  std::vector<VirtualCamera*> cameras;
  std::vector<CameraBrain*> brains;
  std::vector<Impulse> impulses;
  std::uint64_t activationCounter = 0;
  std::uint32_t impulseCounter = 0;
};

}  // namespace sj
