#include "platform/render/camera_rig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "platform/render/camera.h"
#include "platform/core/assets_directory.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

float Aspect(Scene& scene) {
  const ScreenInfo& s = Screen(scene);
  return s.Height > 0 ? static_cast<float>(s.Width) / static_cast<float>(s.Height) : 1.f;
}

glm::vec3 Damp(const glm::vec3& gap, const glm::vec3& seconds, float dt, bool snap) {
  if (snap) return gap;
  return {gap.x * DampFactor(seconds.x, dt), gap.y * DampFactor(seconds.y, dt),
          gap.z * DampFactor(seconds.z, dt)};
}

CameraState Mix(const CameraState& a, const CameraState& b, float w) {
  CameraState out;
  out.Position = a.Position + (b.Position - a.Position) * w;
  out.Rotation = glm::normalize(glm::slerp(a.Rotation, b.Rotation, w));
  out.Lens.FieldOfView = a.Lens.FieldOfView + (b.Lens.FieldOfView - a.Lens.FieldOfView) * w;
  return out;
}

// A well-spread phase in 0..2pi for wave `index` of impulse `seed`, so repeated shakes differ
// without drawing from the game's shared random generator.
float SeedPhase(std::uint32_t seed, std::uint32_t index) {
  std::uint32_t h = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u) * kTwoPi;
}

}  // namespace

float DampFactor(float seconds, float deltaTime) {
  if (seconds <= 1e-4f) return 1.f;
  if (deltaTime <= 0.f) return 0.f;
  // ln(100): the gap shrinks to 1% after `seconds`, whatever the frame rate.
  constexpr float kLn100 = 4.60517019f;
  return 1.f - std::exp(-kLn100 / seconds * deltaTime);
}

// --- Virtual camera
// -------------------------------------------------------------------------------

void VirtualCamera::SetFollow(Transform* target) {
  Follow = target ? Ref<SceneObject>(&target->Object()) : Ref<SceneObject>();
}

void VirtualCamera::SetLookAt(Transform* target) {
  LookAt = target ? Ref<SceneObject>(&target->Object()) : Ref<SceneObject>();
}

void VirtualCamera::OnEnabled() {
  CameraRig& rig = CameraRig::Of(GetScene());
  activationStamp = rig.NextActivationStamp();
  snapNext = true;  // a camera switched on starts where its targets put it
  state.Position = GetTransform().Position();
  state.Rotation = GetTransform().Rotation();
  state.Lens = Lens;
  rig.Register(*this);
}

void VirtualCamera::OnDisabled() {
  if (auto* rig = GetScene().GetModule<CameraRig>()) rig->Unregister(*this);
}

void VirtualCamera::UpdateState(float scaledDeltaTime, float realDeltaTime) {
  const float dt = IgnoreTimeScale ? realDeltaTime : scaledDeltaTime;
  const bool snap = snapNext;
  snapNext = false;
  Transform& t = GetTransform();
  glm::vec3 position = t.Position();
  glm::quat rotation = t.Rotation();
  const SceneObject* follow = Follow.Get();
  const SceneObject* lookAt = LookAt.Get();
  if (follow) {
    const glm::vec3 target = follow->GetTransform().Position();
    auto* framing = GetComponent<CameraFraming>();
    if (framing && framing->IsActiveAndEnabled())
      position = framing->Frame(position, rotation, target + framing->TrackedObjectOffset,
                                Lens.FieldOfView, Aspect(GetScene()), dt, snap);
    else
      position += Damp(target + FollowOffset - position, FollowDamping, dt, snap);
  }
  if (lookAt) {
    const glm::vec3 toward = lookAt->GetTransform().Position() + LookAtOffset - position;
    if (glm::dot(toward, toward) > 1e-10f) {
      const glm::quat wanted = LookRotation(toward);
      rotation = snap ? wanted
                      : glm::normalize(glm::slerp(rotation, wanted, DampFactor(LookAtDamping, dt)));
    }
  }
  if (follow || lookAt) t.SetPositionAndRotation(position, rotation);
  state.Position = position;
  state.Rotation = rotation;
  state.Lens = Lens;
}

// --- Framing ----------------------------------------------------------------------------------

glm::vec3 CameraFraming::Frame(const glm::vec3& current, const glm::quat& rotation,
                               const glm::vec3& target, float fieldOfView, float aspect,
                               float deltaTime, bool snap) const {
  const float distance = std::max(CameraDistance, 0.f);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float tanHalfWide = tanHalf * aspect;
  // Where the target is now and where it should be, in the camera's own axes.
  const glm::vec3 local = glm::inverse(rotation) * (target - current);
  const glm::vec3 wanted((ScreenPosition.x - 0.5f) * 2.f * tanHalfWide * distance,
                         (ScreenPosition.y - 0.5f) * 2.f * tanHalf * distance, distance);
  const glm::vec2 halfDead(std::max(DeadZone.x, 0.f) * tanHalfWide * distance,
                           std::max(DeadZone.y, 0.f) * tanHalf * distance);
  glm::vec3 move = local - wanted;
  // A snap (a camera just switched on) centres the target; the dead zone applies from then on.
  for (int axis = 0; axis < 2 && !snap; ++axis) {
    const float slack = halfDead[axis];
    if (std::abs(move[axis]) <= slack)
      move[axis] = 0.f;
    else
      move[axis] -= std::copysign(slack, move[axis]);
  }
  return current + rotation * Damp(move, Damping, deltaTime, snap);
}

// --- Brain ------------------------------------------------------------------------------------

void CameraBrain::OnEnabled() { CameraRig::Of(GetScene()).Register(*this); }

void CameraBrain::OnDisabled() {
  if (auto* rig = GetScene().GetModule<CameraRig>()) rig->Unregister(*this);
}

float CameraBrain::BlendProgress() const {
  if (!blending || blendDuration <= 0.f) return 1.f;
  return std::clamp(blendElapsed / blendDuration, 0.f, 1.f);
}

void CameraBrain::UpdateBrain(const std::vector<VirtualCamera*>& cameras, float scaledDeltaTime,
                              float realDeltaTime) {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* c : cameras) {
    if (!c->IsActiveAndEnabled()) continue;
    if (!live || c->Priority > live->Priority ||
        (c->Priority == live->Priority && c->ActivationStamp() > live->ActivationStamp()))
      live = c;
  }
  const float dt = IgnoreTimeScale ? realDeltaTime : scaledDeltaTime;
  VirtualCamera* previous = active.Get();
  if (live != previous) {
    active = Ref<VirtualCamera>(live);
    const float time = live && live->BlendInTime >= 0.f ? live->BlendInTime : DefaultBlendTime;
    if (live && hasOutput && time > 0.f) {
      // A camera still running is blended from live; an interrupted blend or a camera that
      // went away is blended from the view as it was.
      const bool previousRuns = previous && previous->IsActiveAndEnabled() && !blending;
      blendFrom = previousRuns ? Ref<VirtualCamera>(previous) : Ref<VirtualCamera>();
      blendSnapshot = output;
      blendElapsed = 0.f;
      blendDuration = time;
      blending = true;
    } else {
      blending = false;
    }
    OnCameraActivated.Raise(previous, live);
  }
  if (!live) {
    ApplyToCamera(hasOutput ? output : CameraState{});
    return;
  }
  CameraState view = live->State();
  if (blending) {
    blendElapsed += dt;
    if (blendElapsed >= blendDuration) {
      blending = false;
      blendFrom.Reset();
    } else {
      const VirtualCamera* from = blendFrom.Get();
      const CameraState& start = from && from->IsActiveAndEnabled() ? from->State() : blendSnapshot;
      view = Mix(start, view, EaseValue(BlendEase, blendElapsed / blendDuration));
    }
  }
  output = view;
  hasOutput = true;
  ApplyToCamera(output);
}

void CameraBrain::ApplyToCamera(const CameraState& view) {
  Transform& t = GetTransform();
  glm::vec3 basePosition = view.Position;
  glm::quat baseRotation = view.Rotation;
  if (!hasOutput) {
    // No virtual camera yet: the transform is the view, less the shake laid on it last time.
    baseRotation = glm::normalize(t.Rotation() * glm::inverse(appliedShakeTurn));
    basePosition = t.Position() - appliedShakeOffset;
  }
  glm::vec3 shakePosition(0.f), shakeDegrees(0.f);
  if (auto* listener = GetComponent<CameraImpulseListener>();
      listener && listener->IsActiveAndEnabled())
    listener->Sample(shakePosition, shakeDegrees);
  appliedShakeOffset = baseRotation * shakePosition;
  appliedShakeTurn = EulerDegrees(shakeDegrees);
  t.SetPositionAndRotation(basePosition + appliedShakeOffset,
                           glm::normalize(baseRotation * appliedShakeTurn));
  if (!hasOutput) return;
  if (auto* camera = GetComponent<Camera>()) camera->FieldOfView = view.Lens.FieldOfView;
}

// --- Shake signal -----------------------------------------------------------------------------

float CameraShakeSignal::Envelope(float seconds) const {
  if (seconds < 0.f || seconds >= Duration()) return 0.f;
  if (seconds < Attack) {
    const float u = seconds / Attack;
    return u * u * (3.f - 2.f * u);
  }
  seconds -= Attack;
  if (seconds < Sustain) return 1.f;
  seconds -= Sustain;
  const float u = Decay > 0.f ? std::clamp(seconds / Decay, 0.f, 1.f) : 1.f;
  // Quick at first and settling softly, like a struck body coming to rest.
  return (1.f - u) * (1.f - u);
}

void CameraShakeSignal::Sample(float seconds, float frequencyGain, std::uint32_t seed,
                               glm::vec3& position, glm::vec3& rotationDegrees) const {
  position = glm::vec3(0.f);
  rotationDegrees = glm::vec3(0.f);
  const float envelope = Envelope(seconds);
  if (envelope <= 0.f) return;
  std::uint32_t index = 0;
  auto sum = [&](const std::vector<ShakeWave>& waves) {
    float value = 0.f;
    for (const ShakeWave& w : waves)
      value += w.Amplitude * std::sin(kTwoPi * w.Frequency * frequencyGain * seconds + w.Phase +
                                      SeedPhase(seed, index++));
    return value * envelope;
  };
  for (int axis = 0; axis < 3; ++axis) position[axis] = sum(Position[axis]);
  for (int axis = 0; axis < 3; ++axis) rotationDegrees[axis] = sum(Rotation[axis]);
}

namespace {

using Json = nlohmann::json;

class SignalReader {
 public:
  SignalReader(const std::string& source, Log& log) : source(source), log(log) {}

  void Problem(const std::string& field, const std::string& what) {
    log.Warning(Concat(source, ": field '", field, "' ", what, "; using the default"));
  }

  void Seconds(const Json& root, const char* field, float& out) {
    if (!root.contains(field)) return;
    const Json& v = root[field];
    if (!v.is_number()) return Problem(field, "is not a number");
    const float value = v.get<float>();
    if (!(value >= 0.f) || !std::isfinite(value)) return Problem(field, "must be zero or more");
    out = value;
  }

  void Waves(const Json& group, const std::string& path, std::vector<ShakeWave>& out) {
    if (!group.is_array()) return Problem(path, "is not a list of waves");
    for (std::size_t i = 0; i < group.size(); ++i) {
      const std::string at = Concat(path, "[", i, "]");
      const Json& w = group[i];
      if (!w.is_object()) {
        Problem(at, "is not an object");
        continue;
      }
      ShakeWave wave;
      if (!w.contains("Frequency") || !Number(w["Frequency"], wave.Frequency) ||
          !(wave.Frequency > 0.f)) {
        Problem(at + ".Frequency", "must be a number above zero; wave skipped");
        continue;
      }
      Optional(w, "Amplitude", at, wave.Amplitude);
      Optional(w, "Phase", at, wave.Phase);
      out.push_back(wave);
    }
  }

  void Channels(const Json& root, const char* field, std::array<std::vector<ShakeWave>, 3>& out) {
    if (!root.contains(field)) return;
    const Json& group = root[field];
    if (!group.is_object()) return Problem(field, "is not an object with X, Y and Z");
    static constexpr const char* kAxes[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis)
      if (group.contains(kAxes[axis]))
        Waves(group[kAxes[axis]], Concat(field, ".", kAxes[axis]), out[axis]);
  }

 private:
  static bool Number(const Json& v, float& out) {
    if (!v.is_number() || !std::isfinite(v.get<float>())) return false;
    out = v.get<float>();
    return true;
  }
  void Optional(const Json& object, const char* field, const std::string& at, float& out) {
    if (object.contains(field) && !Number(object[field], out))
      Problem(Concat(at, ".", field), "is not a number");
  }

  const std::string& source;
  Log& log;
};

}  // namespace

CameraShakeSignal ParseCameraShakeSignal(const std::string& text, const std::string& source,
                                         Log& log) {
  CameraShakeSignal signal;
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.Error(Concat(source, ": not a JSON object; the shake has no waves"));
    return signal;
  }
  SignalReader reader(source, log);
  if (root.contains("Name")) {
    if (root["Name"].is_string())
      signal.Name = root["Name"].get<std::string>();
    else
      reader.Problem("Name", "is not a text");
  }
  reader.Seconds(root, "Attack", signal.Attack);
  reader.Seconds(root, "Sustain", signal.Sustain);
  reader.Seconds(root, "Decay", signal.Decay);
  reader.Channels(root, "Position", signal.Position);
  reader.Channels(root, "Rotation", signal.Rotation);
  return signal;
}

CameraShakeSignal LoadCameraShakeSignal(const std::string& path, Log& log) {
  std::ifstream file(path);
  if (!file) {
    log.Error(Concat(path, ": cannot be read; the shake has no waves"));
    return {};
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseCameraShakeSignal(text.str(), path, log);
}

std::string CameraShakeAssetPath(const std::string& name) {
  return (AssetsDirectory() / "camera" / Concat("shake_", name, ".json")).string();
}

// --- Impulses ---------------------------------------------------------------------------------

void CameraImpulseSource::GenerateImpulse(float force) {
  if (!Definition.RawSignal) return;
  CameraRig::Of(GetScene()).AddImpulse(Definition, force);
}

void CameraImpulseListener::Sample(glm::vec3& position, glm::vec3& rotationDegrees) const {
  position = glm::vec3(0.f);
  rotationDegrees = glm::vec3(0.f);
  const auto* rig = GetScene().GetModule<CameraRig>();
  if (!rig) return;
  for (const CameraRig::Impulse& impulse : rig->Impulses()) {
    glm::vec3 p, r;
    impulse.Signal->Sample(rig->ImpulseAge(impulse), impulse.FrequencyGain, impulse.Seed, p, r);
    position += p * impulse.Amplitude;
    rotationDegrees += r * impulse.Amplitude;
  }
  position *= Gain;
  rotationDegrees *= Gain;
}

// --- Rig --------------------------------------------------------------------------------------

CameraRig::CameraRig(Scene& scene) : scene(scene) {
  cameras.reserve(16);
  brains.reserve(2);
  impulses.reserve(16);
}

CameraRig& CameraRig::Of(Scene& scene) {
  if (auto* rig = scene.GetModule<CameraRig>()) return *rig;
  return scene.AddModule<CameraRig>(scene);
}

void CameraRig::AddImpulse(const ImpulseDefinition& definition, float force) {
  Impulse impulse;
  impulse.Signal = definition.RawSignal;
  impulse.RealTime = definition.IgnoreTimeScale;
  impulse.Start = impulse.RealTime ? scene.GetTime().RealNow() : scene.GetTime().Now();
  impulse.Amplitude = definition.AmplitudeGain * force;
  impulse.FrequencyGain = definition.FrequencyGain;
  impulse.Seed = ++impulseCounter;
  impulses.push_back(std::move(impulse));
}

float CameraRig::ImpulseAge(const Impulse& impulse) const {
  const double now = impulse.RealTime ? scene.GetTime().RealNow() : scene.GetTime().Now();
  return static_cast<float>(now - impulse.Start);
}

void CameraRig::Register(VirtualCamera& camera) {
  if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end())
    cameras.push_back(&camera);
}
void CameraRig::Unregister(VirtualCamera& camera) { std::erase(cameras, &camera); }
void CameraRig::Register(CameraBrain& brain) {
  if (std::find(brains.begin(), brains.end(), &brain) == brains.end()) brains.push_back(&brain);
}
void CameraRig::Unregister(CameraBrain& brain) { std::erase(brains, &brain); }

void CameraRig::OnPreRenderPhase() {
  const Time& time = scene.GetTime();
  const float scaled = time.DeltaTime();
  const float real = time.UnscaledDeltaTime();
  // Index loops: a camera-change handler may switch cameras or brains on or off.
  for (std::size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i]->IsActiveAndEnabled()) cameras[i]->UpdateState(scaled, real);
  for (std::size_t i = 0; i < brains.size(); ++i)
    if (brains[i]->IsActiveAndEnabled()) brains[i]->UpdateBrain(cameras, scaled, real);
  // Over shakes leave; the next frame's view is at rest.
  std::erase_if(impulses,
                [this](const Impulse& i) { return ImpulseAge(i) >= i.Signal->Duration(); });
}

}  // namespace sj
