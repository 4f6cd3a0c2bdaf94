#include "platform/render/camera_rig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera_brain.h"
#include "platform/render/camera_shake_signal.h"
#include "platform/render/impulse_definition.h"
#include "platform/render/virtual_camera.h"

namespace sj {

// --- Shake profiles (declared in camera_shake_signal.h) ---------------------------------------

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
  return std::string(SPRINGJAB_ASSETS_DIR) + "/camera/shake_" + name + ".json";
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
