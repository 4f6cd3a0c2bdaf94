/*
 * Reads shake profiles from JSON and drives the scene's camera update. Cameras and brains register
 * as raw pointers, so each must be unregistered before it is destroyed. In the pre-render phase
 * the virtual cameras compute their states, the brains then place the view from them, and finished
 * impulses leave last. Each impulse shares ownership of its signal, so a source may change profile
 * while an earlier shake still plays.
 */
#include "platform/render/camera_rig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/render/camera.h"
#include "platform/core/assets_directory.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera_brain.h"
#include "platform/render/camera_shake_signal.h"
#include "platform/render/impulse_definition.h"
#include "platform/render/virtual_camera.h"

namespace sj {

// --- Shake profiles (declared in camera_shake_signal.h) ---------------------------------------

namespace {

// Sane values of a shake profile (assets/camera/README.md says why).
constexpr DataRange<float> SECONDS_RANGE{0.f, 10.f};
constexpr DataRange<float> FREQUENCY_RANGE{0.01f, 500.f};
constexpr DataRange<float> POSITION_AMPLITUDE_RANGE{-10.f, 10.f};  // units
constexpr DataRange<float> ROTATION_AMPLITUDE_RANGE{-90.f, 90.f};  // degrees
constexpr DataRange<float> PHASE_RANGE{-100.f, 100.f};             // radians
constexpr DataLength WAVES_PER_AXIS{0, 32};
constexpr DataLength NAME_LENGTH{0, 64};

// A wave without a usable Frequency is dropped, while a bad Amplitude or Phase keeps its default.
// A bad amplitude therefore leaves a wave of amplitude 0, which adds nothing.
void ReadWaves(DataReader& reader, const DataField& list, DataRange<float> amplitude,
               std::vector<ShakeWave>& out) {
  reader.SetOutcome("no waves on that axis");
  if (!list.List(WAVES_PER_AXIS)) return;
  reader.SetOutcome("wave left out");
  for (const DataField& item : list.Items()) {
    if (!item.Object()) continue;
    item.KnownKeys({"Frequency", "Amplitude", "Phase"});
    const auto frequency = item["Frequency"].Number(FREQUENCY_RANGE);
    if (!frequency) continue;
    ShakeWave wave;
    wave.Frequency = *frequency;
    item["Amplitude"].Keep(wave.Amplitude, amplitude);
    item["Phase"].Keep(wave.Phase, PHASE_RANGE);
    out.push_back(wave);
  }
}

// An absent group or axis is allowed and leaves its list empty. The amplitude range comes from the
// caller because positions are in units and rotations in degrees.
void ReadChannels(DataReader& reader, const DataField& group, DataRange<float> amplitude,
                  std::array<std::vector<ShakeWave>, 3>& out) {
  if (!group.Present()) return;
  reader.SetOutcome("no waves in that group");
  if (!group.Object()) return;
  static constexpr const char* AXES[3] = {"X", "Y", "Z"};
  group.KnownKeys({AXES[0], AXES[1], AXES[2]});
  for (int axis = 0; axis < 3; ++axis)
    if (const DataField waves = group[AXES[axis]]; waves.Present())
      ReadWaves(reader, waves, amplitude, out[axis]);
}

}  // namespace

CameraShakeSignal ParseCameraShakeSignal(const std::string& text, const std::string& source,
                                         Log& log) {
  // Starts from the defaults, so text that fails to parse still gives a usable profile: no waves
  // and a duration of 0 + 0.1 + 0.3 = 0.4 seconds.
  CameraShakeSignal signal;
  DataReader reader(source, "the shake has no waves");
  if (reader.Parse(text) && reader.Root().Object()) {
    const DataField root = reader.Root();
    root.KnownKeys({"Name", "Attack", "Sustain", "Decay", "Position", "Rotation"});
    root["Name"].Keep(signal.Name, NAME_LENGTH);
    root["Attack"].Keep(signal.Attack, SECONDS_RANGE);
    root["Sustain"].Keep(signal.Sustain, SECONDS_RANGE);
    root["Decay"].Keep(signal.Decay, SECONDS_RANGE);
    ReadChannels(reader, root["Position"], POSITION_AMPLITUDE_RANGE, signal.Position);
    ReadChannels(reader, root["Rotation"], ROTATION_AMPLITUDE_RANGE, signal.Rotation);
  }
  reader.LogTo(log);
  return signal;
}

CameraShakeSignal LoadCameraShakeSignal(const std::string& path, Log& log) {
  std::string problem;
  const auto text = ReadDataFile(path, problem);
  if (!text) {
    log.Error(Concat(DataFileName(path), ": ", problem, "; the shake has no waves"));
    return {};
  }
  return ParseCameraShakeSignal(*text, DataFileName(path), log);
}

std::string CameraShakeAssetPath(const std::string& name) {
  // "light" becomes camera/shake_light.json under the assets directory.
  return (AssetsDirectory() / "camera" / Concat("shake_", name, ".json")).string();
}

// --- Rig --------------------------------------------------------------------------------------

CameraRig::CameraRig(Scene& scene) : scene(scene) {
  cameras.reserve(16);
  brains.reserve(2);
  impulses.reserve(16);
}

CameraRig& CameraRig::Of(Scene& scene) {
  // The first caller in a scene creates the rig; later ones get the same one.
  if (auto* rig = scene.GetModule<CameraRig>()) return *rig;
  return scene.AddModule<CameraRig>(scene);
}

// The definition must carry a signal, since sampling and the expiry check dereference it;
// GenerateImpulse tests for that first.
void CameraRig::AddImpulse(const ImpulseDefinition& definition, float force) {
  Impulse impulse;
  impulse.Signal = definition.RawSignal;
  impulse.RealTime = definition.IgnoreTimeScale;
  // Must be the same clock that ImpulseAge reads, or the age would mix two time scales.
  impulse.Start = impulse.RealTime ? scene.GetTime().RealNow() : scene.GetTime().Now();
  impulse.Amplitude = definition.AmplitudeGain * force;
  impulse.FrequencyGain = definition.FrequencyGain;
  // A new seed for each impulse gives shakes of the same profile different phases, even when they
  // start together.
  impulse.Seed = ++impulseCounter;
  impulses.push_back(std::move(impulse));
}

float CameraRig::ImpulseAge(const Impulse& impulse) const {
  const double now = impulse.RealTime ? scene.GetTime().RealNow() : scene.GetTime().Now();
  // Subtracts in double and narrows only the small difference, so ages stay precise late in a long
  // session.
  return static_cast<float>(now - impulse.Start);
}

void CameraRig::Register(VirtualCamera& camera) {
  // A camera listed twice would have its state updated twice in a frame.
  if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end())
    cameras.push_back(&camera);
}
void CameraRig::Unregister(VirtualCamera& camera) { std::erase(cameras, &camera); }
void CameraRig::Register(CameraBrain& brain) {
  if (std::find(brains.begin(), brains.end(), &brain) == brains.end()) brains.push_back(&brain);
}
void CameraRig::Unregister(CameraBrain& brain) { std::erase(brains, &brain); }

// Cameras go before brains because UpdateBrain reads their states. Impulses are removed after the
// brains have sampled them; a 0.4 second shake goes once its age reaches 0.4, where its envelope
// is already 0.
void CameraRig::OnPreRenderPhase() {
  const Time& time = scene.GetTime();
  // Both steps are passed on because a brain may blend in game time or real time.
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
