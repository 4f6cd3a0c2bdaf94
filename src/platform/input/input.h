// Touch input: the scene module that takes raw pointer events (from the window or a scripted
// source), keeps the state of every finger, and hands each event first to the UI canvas and
// then to the game's listeners. The joystick, the input panel and the UI read it.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/input/input_events.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"

namespace sj {

class InputModule;

// One finger that is down right now.
struct PointerState {
  int FingerId = 0;
  glm::vec2 Position{0};       // pixels, bottom-left origin, y up; inside the screen
  glm::vec2 StartPosition{0};  // where it went down
  double StartTime = 0;        // scaled clock when it went down
  double StartRealTime = 0;    // real clock when it went down
  bool OverUi = false;         // the UI took its down event, so the whole touch is the UI's
};

// Something that produces pointer events each frame (a replay, a test script). The module polls
// every source at the start of its input phase, so what a source injects is dispatched in the
// same frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll(InputModule& input) = 0;
  // True once the source has nothing more to send (a script played to its end).
  virtual bool Finished() const { return false; }
};

class InputModule : public SceneModule {
 public:
  // At most this many fingers are tracked; further downs are dropped with a log line.
  static constexpr int MAX_POINTERS = 10;

  // Handlers get the event and whether the pointer belongs to the UI (the UI took its down).
  using PointerHandler = std::function<void(const PointerEvent&, bool overUi)>;
  // Returns whether the UI took the event.
  using UiConsumer = std::function<bool(const PointerEvent&)>;

  explicit InputModule(Scene& scene);
  ~InputModule() override;

  // Queues a raw event; it is checked and dispatched, in order, in the next input phase. The
  // module feeds the window's pointer events here itself (and cancels every touch when the
  // window loses focus).
  void Inject(const PointerEvent& event);
  // Queues a Cancel for every finger that is down (focus lost, window hidden).
  void CancelAll();

  // The UI canvas's hook: it sees every event before the game does. Empty = no UI.
  void SetUiConsumer(UiConsumer consumer) { uiConsumer = std::move(consumer); }

  // Raised in the input phase for each accepted event, after the UI consumer has seen it.
  // On Down the finger is already listed; on Up and Cancel it is already gone.
  Event<const PointerEvent&, bool> OnPointer;

  // The module keeps its sources for its whole life, so references to them stay valid.
  void AddSource(std::unique_ptr<InputSource> source);
  std::size_t SourceCount() const { return sources.size(); }

  // Fingers that are down, in the order they went down (the first touch first).
  const std::vector<PointerState>& Pointers() const { return pointers; }
  // The finger's state, or null when it is not down.
  const PointerState* FindPointer(int fingerId) const;
  // The earliest finger still down, or null.
  const PointerState* FirstPointer() const { return pointers.empty() ? nullptr : &pointers[0]; }
  bool AnyPointerDown() const { return !pointers.empty(); }

  const ScreenInfo& Screen() const;
  glm::vec2 ScreenSize() const;
  // Dots per inch; a missing or absurd value reads as 160.
  float Dpi() const;
  glm::vec2 PixelsToInches(glm::vec2 pixels) const { return pixels / Dpi(); }

  Scene& GetScene() const { return scene; }

  void OnInputPhase() override;

 private:
  void Dispatch(PointerEvent event);
  bool Sanitize(PointerEvent& event, const PointerState* known);
  void HandleDown(const PointerEvent& event);
  void HandleMove(const PointerEvent& event, PointerState& state);
  void HandleEnd(const PointerEvent& event, std::size_t index);
  void Deliver(const PointerEvent& event, bool overUi);
  bool OfferToUi(const PointerEvent& event);
  void Warn(const char* what, const PointerEvent& event);
  std::size_t IndexOf(int fingerId) const;

  Scene& scene;
  UiConsumer uiConsumer;
  std::vector<PointerEvent> queue;
  std::vector<PointerEvent> dispatching;
  std::vector<PointerState> pointers;
  std::vector<std::unique_ptr<InputSource>> sources;
  int warnings = 0;
};

// The scene's input module; added on first use so every caller shares one.
InputModule& Input(Scene& scene);

}  // namespace sj
