// Vibration for the game's haptic manager: the haptic kinds and plain vibration over a
// `HapticsDevice` seam. Every device records what it was asked (all a headless run gets); in a
// window run SDL rumble also plays it on a game controller or haptic device that has it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/scene.h"

namespace sj {

class Log;

// The haptics package's kinds, with their package values.
enum class HapticKind {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};

const char* HapticKindName(HapticKind kind);

// What a device was asked.
enum class HapticCall {
  Initialize,
  Release,
  Play,           // a haptic of a kind
  Vibrate,        // the package's plain vibration
  DeviceVibrate,  // the engine's own device vibration
};

struct HapticRecord {
  HapticCall Call = HapticCall::Play;
  HapticKind Kind = HapticKind::None;  // Play only
  double RealTime = 0;                 // the scene's real clock when asked
};

// Records every request; the desktop device also makes it felt where it can.
class HapticsDevice {
 public:
  static constexpr std::size_t MAX_RECORDED = 4096;

  virtual ~HapticsDevice() = default;
  virtual const char* Name() const { return "recording"; }
  // Whether anything can actually be felt.
  virtual bool CanRumble() const { return false; }

  // Each records the call, then hands it to the hardware.
  void Initialize(double realTime);
  void Release(double realTime);
  // A kind of None is recorded and plays nothing.
  void Play(HapticKind kind, double realTime);
  void Vibrate(double realTime);
  void DeviceVibrate(double realTime);
  // Once per frame: patterns of several pulses continue here.
  virtual void Update(double /*realTime*/) {}

  const std::vector<HapticRecord>& Records() const { return records; }
  std::size_t TotalRecorded() const { return totalRecorded; }
  void ClearRecords() { records.clear(); }
  // How many Play requests of the kind were recorded.
  std::size_t CountOf(HapticKind kind) const;
  std::size_t CountOf(HapticCall call) const;

 protected:
  virtual void OnInitialize() {}
  virtual void OnRelease() {}
  virtual void OnPlay(HapticKind /*kind*/, double /*realTime*/) {}
  virtual void OnVibrate(double /*realTime*/) {}

 private:
  void Record(HapticCall call, HapticKind kind, double realTime);

  std::vector<HapticRecord> records;
  std::size_t totalRecorded = 0;
};

// The scene's haptics service: stamps requests with the real clock and drives patterns.
class HapticsModule : public SceneModule {
 public:
  HapticsModule(Scene& scene, std::unique_ptr<HapticsDevice> device);
  ~HapticsModule() override;

  void Initialize() { device->Initialize(Now()); }
  void Release() { device->Release(Now()); }
  void Play(HapticKind kind) { device->Play(kind, Now()); }
  void Vibrate() { device->Vibrate(Now()); }
  void DeviceVibrate() { device->DeviceVibrate(Now()); }

  HapticsDevice& Device() { return *device; }

  void OnRenderPhase() override { device->Update(Now()); }

 private:
  double Now() const { return scene.GetTime().RealNow(); }

  Scene& scene;
  std::unique_ptr<HapticsDevice> device;
};

// The device for a run: recording only when headless; otherwise SDL rumble on the first game
// controller or haptic device that has it (checked again now and then, for late plugging),
// recording only when there is none.
std::unique_ptr<HapticsDevice> CreateHapticsDevice(bool headless, Log& log);

}  // namespace sj
