/*
 * Records haptic requests and, where a rumble device is open, turns them into timed motor pulses.
 * A public call on the base class records first and then enters a virtual hook; the SDL device
 * answers the hook by queueing a pattern and firing its first pulse at once. The module's render
 * phase calls Update, which fires later pulses as they fall due. Pulse times are absolute, so
 * requests and updates must be given the same clock.
 */
#include "platform/devices/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <span>

#include "platform/core/log.h"

namespace sj {

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
    case HapticKind::Warning: return "Warning";
    case HapticKind::Failure: return "Failure";
    case HapticKind::LightImpact: return "LightImpact";
    case HapticKind::MediumImpact: return "MediumImpact";
    case HapticKind::HeavyImpact: return "HeavyImpact";
    case HapticKind::None: return "None";
  }
  // Reached only by a value outside the enum, such as one cast from an unlisted integer.
  return "Unknown";
}

// --- Recording base -----------------------------------------------------------------------------

void HapticsDevice::Record(HapticCall call, HapticKind kind, double realTime) {
  // Counted before the cap is tested: after 5000 requests with no clearing, `records` holds the
  // first 4096 and `totalRecorded` is 5000. Clearing the records makes room again but leaves the
  // total alone.
  ++totalRecorded;
  if (records.size() < MAX_RECORDED) records.push_back({call, kind, realTime});
}

void HapticsDevice::Initialize(double realTime) {
  Record(HapticCall::Initialize, HapticKind::None, realTime);
  OnInitialize();
}

void HapticsDevice::Release(double realTime) {
  Record(HapticCall::Release, HapticKind::None, realTime);
  OnRelease();
}

void HapticsDevice::Play(HapticKind kind, double realTime) {
  Record(HapticCall::Play, kind, realTime);
  // Because None stops here, it does not reach the hook and so leaves a pattern that is still
  // playing untouched.
  if (kind != HapticKind::None) OnPlay(kind, realTime);
}

void HapticsDevice::Vibrate(double realTime) {
  Record(HapticCall::Vibrate, HapticKind::None, realTime);
  OnVibrate(realTime);
}

// Feels the same as Vibrate, since both enter OnVibrate; only the recorded call tells them apart.
void HapticsDevice::DeviceVibrate(double realTime) {
  Record(HapticCall::DeviceVibrate, HapticKind::None, realTime);
  OnVibrate(realTime);
}

// Sees only stored records, so requests past the cap or before a clear are not counted. The test
// on Call matters for None, which Initialize, Release and both vibrations also store as their
// kind.
std::size_t HapticsDevice::CountOf(HapticKind kind) const {
  return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [&](const auto& r) {
    return r.Call == HapticCall::Play && r.Kind == kind;
  }));
}

std::size_t HapticsDevice::CountOf(HapticCall call) const {
  return static_cast<std::size_t>(
      std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.Call == call; }));
}

// --- SDL rumble ---------------------------------------------------------------------------------

namespace {

// One pulse of a pattern: when after the request, how strong on the low and high motors, how long.
struct Pulse {
  // Seconds from the request, not from the pulse before. Update stops at the first pulse that is
  // not yet due, so a pattern must list its pulses by rising delay.
  double Delay;
  float Low;
  float High;
  Uint32 Milliseconds;
};

// What each kind feels like on a controller: impacts are single knocks of rising weight; the
// notification kinds are short patterns, as phones play them.
std::span<const Pulse> PatternOf(HapticKind kind) {
  static constexpr Pulse SELECTION[] = {{0, 0.f, 0.35f, 25}};
  // Requested at 10.00 s, this fires at 10.00 and 10.12; the first pulse lasts 50 ms, which leaves
  // about 70 ms of stillness between the two. The arrays are static because the returned span
  // points into them after the function ends.
  static constexpr Pulse SUCCESS[] = {{0, 0.25f, 0.45f, 50}, {0.12, 0.5f, 0.8f, 80}};
  static constexpr Pulse WARNING[] = {{0, 0.5f, 0.6f, 70}, {0.15, 0.5f, 0.6f, 70}};
  static constexpr Pulse FAILURE[] = {
      {0, 0.7f, 0.7f, 60}, {0.12, 0.7f, 0.7f, 60}, {0.24, 0.9f, 0.6f, 120}};
  static constexpr Pulse LIGHT[] = {{0, 0.15f, 0.4f, 35}};
  static constexpr Pulse MEDIUM[] = {{0, 0.45f, 0.6f, 50}};
  static constexpr Pulse HEAVY[] = {{0, 0.9f, 0.8f, 80}};
  switch (kind) {
    case HapticKind::Selection: return SELECTION;
    case HapticKind::Success: return SUCCESS;
    case HapticKind::Warning: return WARNING;
    case HapticKind::Failure: return FAILURE;
    case HapticKind::LightImpact: return LIGHT;
    case HapticKind::MediumImpact: return MEDIUM;
    case HapticKind::HeavyImpact: return HEAVY;
    case HapticKind::None: break;
  }
  return {};
}

constexpr Pulse PLAIN_VIBRATION[] = {{0, 0.8f, 0.8f, 400}};
// Shortest time between two scans made by requests while no device is open, so that frequent
// haptics do not enumerate the hardware each time.
constexpr double RESCAN_SECONDS = 2.0;

class SdlHapticsDevice : public HapticsDevice {
 public:
  explicit SdlHapticsDevice(Log& output) : log(output) { pending.reserve(8); }
  // The handles must be closed while their SDL subsystems are still running. Create builds this
  // class only after SDL_InitSubSystem succeeded, so the quit here pairs with that call.
  ~SdlHapticsDevice() override {
    Close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
  }

  static std::unique_ptr<HapticsDevice> Create(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
      log.Info(Concat("Haptics: no controller support (", SDL_GetError(),
                      "); haptics are recorded only"));
      return std::make_unique<HapticsDevice>();
    }
    auto device = std::make_unique<SdlHapticsDevice>(log);
    if (!device->Open())
      log.Info("Haptics: no controller or haptic device with rumble; haptics are recorded only");
    // Returned even when nothing was found, because a later request can scan again and pick up a
    // controller plugged in meanwhile.
    return device;
  }

  const char* Name() const override { return "sdl-rumble"; }
  bool CanRumble() const override { return controller || haptic; }

  void Update(double realTime) override {
    // Pulses are few and sorted by time; fire those that are due.
    std::size_t fired = 0;
    while (fired < pending.size() && pending[fired].At <= realTime) Rumble(pending[fired++].What);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(fired));
  }

 protected:
  // Drops the pulses that have not started. One already sent to the motor runs out its own
  // duration, and the device stays open for the next request.
  void OnRelease() override { pending.clear(); }
  void OnPlay(HapticKind kind, double realTime) override { Start(PatternOf(kind), realTime); }
  void OnVibrate(double realTime) override { Start(PLAIN_VIBRATION, realTime); }

 private:
  struct Scheduled {
    double At;
    Pulse What;
  };

  // A new request replaces the rest of a pattern still playing, as a phone's haptics do.
  void Start(std::span<const Pulse> pattern, double realTime) {
    pending.clear();
    // With the last scan at 10.0 s, a request at 11.5 finds no device and is dropped, while one at
    // 12.0 scans again. `lastScan` starts at 0 and the scan in Create does not set it, so requests
    // before the clock reads 2 s do not rescan.
    if (!CanRumble() && realTime - lastScan >= RESCAN_SECONDS) {
      lastScan = realTime;
      Open();
    }
    if (!CanRumble()) return;
    for (const Pulse& p : pattern) pending.push_back({realTime + p.Delay, p});
    // Fires the pulse with zero delay now instead of waiting for the next frame; the others stay
    // queued.
    Update(realTime);
  }

  void Rumble(const Pulse& p) {
    if (controller) {
      // Maps 0..1 onto SDL's 16-bit range, so 0.8 becomes about 52428. Strengths above 1 would not
      // fit in Uint16.
      const auto low = static_cast<Uint16>(p.Low * 65535.f);
      const auto high = static_cast<Uint16>(p.High * 65535.f);
      if (SDL_GameControllerRumble(controller, low, high, p.Milliseconds) == 0) return;
    } else if (haptic) {
      // This interface takes a single strength, so the stronger motor value stands for both: LIGHT
      // plays at 0.4.
      if (SDL_HapticRumblePlay(haptic, std::max(p.Low, p.High), p.Milliseconds) == 0) return;
    }
    // The device went away (unplugged); look for another at the next request.
    log.Info("Haptics: the rumble device stopped answering; haptics are recorded only");
    Close();
  }

  // Game controllers come first, and the haptic loop runs only if none was taken, so at most one
  // of the two handles is set. Callers call this only while both are null. A candidate without
  // rumble is closed at once rather than held open.
  bool Open() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c && SDL_GameControllerHasRumble(c)) {
        controller = c;
        log.Info(Concat("Haptics: rumble on ",
                        SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller"));
      } else if (c) {
        SDL_GameControllerClose(c);
      }
    }
    for (int i = 0; i < SDL_NumHaptics() && !controller && !haptic; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      // SDL requires SDL_HapticRumbleInit to succeed before SDL_HapticRumblePlay may be used on
      // the device.
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic = h;
        log.Info(Concat("Haptics: rumble on ",
                        SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
      } else if (h) {
        SDL_HapticClose(h);
      }
    }
    return CanRumble();
  }

  void Close() {
    if (controller) SDL_GameControllerClose(controller);
    if (haptic) SDL_HapticClose(haptic);
    controller = nullptr;
    haptic = nullptr;
    pending.clear();
  }

  Log& log;
  SDL_GameController* controller = nullptr;
  SDL_Haptic* haptic = nullptr;
  std::vector<Scheduled> pending;
  double lastScan = 0;
};

}  // namespace

std::unique_ptr<HapticsDevice> CreateHapticsDevice(bool headless, Log& log) {
  if (headless) return std::make_unique<HapticsDevice>();
  return SdlHapticsDevice::Create(log);
}

// --- Module -------------------------------------------------------------------------------------

HapticsModule::HapticsModule(Scene& owner, std::unique_ptr<HapticsDevice> output)
    : scene(owner), device(std::move(output)) {
  // The module's methods use `device` without a null check, so a null argument is replaced by the
  // recording base.
  if (!device) device = std::make_unique<HapticsDevice>();
}

HapticsModule::~HapticsModule() = default;

}  // namespace sj
