#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/window_events.h"

namespace sj {

namespace {

constexpr float DEFAULT_DPI = 160.f;
constexpr int MAX_WARNINGS = 10;
constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);

bool IsFinite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

const char* PhaseName(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down: return "down";
    case PointerPhase::Move: return "move";
    case PointerPhase::Up: return "up";
    case PointerPhase::Cancel: return "cancel";
  }
  return "unknown";
}

bool IsEnd(PointerPhase phase) {
  return phase == PointerPhase::Up || phase == PointerPhase::Cancel;
}

}  // namespace

InputModule::InputModule(Scene& owner) : scene(owner) {
  queue.reserve(64);
  dispatching.reserve(64);
  pointers.reserve(MAX_POINTERS);
  // Modules live as long as their scene, and nothing raises window events while a scene is torn
  // down, so these subscriptions need no unsubscribing.
  WindowEvents& window = GetWindowEvents(scene);
  window.OnPointer.Subscribe([this](const PointerEvent& event) { Inject(event); });
  window.OnFocusLost.Subscribe([this] { CancelAll(); });
}

InputModule::~InputModule() = default;

void InputModule::Inject(const PointerEvent& event) { queue.push_back(event); }

void InputModule::CancelAll() {
  for (const auto& p : pointers) queue.push_back({p.FingerId, p.Position, PointerPhase::Cancel});
}

void InputModule::AddSource(std::unique_ptr<InputSource> source) {
  if (source) sources.push_back(std::move(source));
}

const PointerState* InputModule::FindPointer(int fingerId) const {
  const std::size_t i = IndexOf(fingerId);
  return i == NOT_FOUND ? nullptr : &pointers[i];
}

std::size_t InputModule::IndexOf(int fingerId) const {
  for (std::size_t i = 0; i < pointers.size(); ++i)
    if (pointers[i].FingerId == fingerId) return i;
  return NOT_FOUND;
}

const ScreenInfo& InputModule::Screen() const { return ::sj::Screen(scene); }

glm::vec2 InputModule::ScreenSize() const {
  const ScreenInfo& s = Screen();
  return {static_cast<float>(std::max(s.Width, 1)), static_cast<float>(std::max(s.Height, 1))};
}

float InputModule::Dpi() const {
  const float dpi = Screen().Dpi;
  return std::isfinite(dpi) && dpi >= 10.f && dpi <= 10000.f ? dpi : DEFAULT_DPI;
}

void InputModule::OnInputPhase() {
  // A source may add another while polled: walk by index.
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (!sources[i]->Finished()) sources[i]->Poll(*this);

  // Events injected by handlers land in `queue` and wait for the next frame.
  std::swap(queue, dispatching);
  for (const PointerEvent& event : dispatching) Dispatch(event);
  dispatching.clear();
}

void InputModule::Dispatch(PointerEvent event) {
  const std::size_t index = IndexOf(event.FingerId);
  PointerState* known = index == NOT_FOUND ? nullptr : &pointers[index];
  // A move or lift of a finger we never saw go down (hover, a press that began outside the
  // window, a duplicate up) has nothing to update.
  if (event.Phase != PointerPhase::Down && !known) return;
  if (!Sanitize(event, known)) return;

  switch (event.Phase) {
    case PointerPhase::Down: HandleDown(event); return;
    case PointerPhase::Move: HandleMove(event, *known); return;
    case PointerPhase::Up:
    case PointerPhase::Cancel: HandleEnd(event, index); return;
  }
}

// Keeps every delivered position finite and on the screen. Returns false to drop the event.
bool InputModule::Sanitize(PointerEvent& event, const PointerState* known) {
  const bool validPhase =
      event.Phase == PointerPhase::Down || event.Phase == PointerPhase::Move || IsEnd(event.Phase);
  if (!validPhase) {
    Warn("unknown phase", event);
    return false;
  }
  const glm::vec2 size = ScreenSize();
  const float far = 4.f * std::max(size.x, size.y);
  const bool finite = IsFinite(event.Position);
  const bool absurd = !finite || event.Position.x < -far || event.Position.y < -far ||
                      event.Position.x > size.x + far || event.Position.y > size.y + far;
  if (absurd) {
    // A lift must still release the finger, or it would stay pressed for ever.
    if (IsEnd(event.Phase)) {
      Warn("absurd coordinates, lifted at the last position", event);
      event.Position = known->Position;
      return true;
    }
    Warn("absurd coordinates, dropped", event);
    return false;
  }
  // A drag that leaves the window reports positions outside it; the game sees the edge.
  event.Position = glm::clamp(event.Position, glm::vec2(0), size);
  return true;
}

void InputModule::HandleDown(const PointerEvent& event) {
  // A second down for a finger that is down means its lift was lost: end the old touch first so
  // listeners always see down and up in pairs.
  if (std::size_t old = IndexOf(event.FingerId); old != NOT_FOUND)
    HandleEnd({event.FingerId, pointers[old].Position, PointerPhase::Cancel}, old);
  if (pointers.size() >= static_cast<std::size_t>(MAX_POINTERS)) {
    Warn("too many fingers, dropped", event);
    return;
  }
  const Time& time = scene.GetTime();
  PointerState state;
  state.FingerId = event.FingerId;
  state.Position = state.StartPosition = event.Position;
  state.StartTime = time.Now();
  state.StartRealTime = time.RealNow();
  pointers.push_back(state);
  // Handlers can only queue events, so the new state is still the last one here.
  const bool overUi = OfferToUi(event);
  pointers.back().OverUi = overUi;
  OnPointer.Raise(event, overUi);
}

void InputModule::HandleMove(const PointerEvent& event, PointerState& state) {
  state.Position = event.Position;
  const bool overUi = state.OverUi;
  OfferToUi(event);
  OnPointer.Raise(event, overUi);
}

void InputModule::HandleEnd(const PointerEvent& event, std::size_t index) {
  const bool overUi = pointers[index].OverUi;
  pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(index));
  OfferToUi(event);
  OnPointer.Raise(event, overUi);
}

// The UI sees every event so it can track its own presses; only its answer to a down decides who
// owns the touch, so a drag that starts on the game stays the game's when it crosses a button.
bool InputModule::OfferToUi(const PointerEvent& event) { return uiConsumer && uiConsumer(event); }

void InputModule::Warn(const char* what, const PointerEvent& event) {
  if (warnings > MAX_WARNINGS) return;
  ++warnings;
  Log& log = scene.GetLog();
  if (warnings > MAX_WARNINGS) {
    log.Warning("Input: further bad pointer events are handled without a log line");
    return;
  }
  log.Warning(Concat("Input: pointer ", PhaseName(event.Phase), " of finger ", event.FingerId,
                     " at (", event.Position.x, ", ", event.Position.y, "): ", what));
}

InputModule& Input(Scene& scene) {
  if (auto* module = scene.GetModule<InputModule>()) return *module;
  return scene.AddModule<InputModule>(scene);
}

}  // namespace sj
