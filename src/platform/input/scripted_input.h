// Scripted touches: a JSON file of timed taps, drags and raw down/move/up actions, played into
// the input module as if a finger made them. The app plays one with `--input FILE`; end-to-end
// tests use them to drive headless runs, which are deterministic because frame times are fixed.
//
// Format (times in seconds of real time since playback began; coordinates in pixels with the
// origin at the bottom-left and y up, or in fractions of the screen with "unit": "screen", set
// for the whole file or per action):
//   {"unit": "pixels", "description": "optional text",
//    "touches": [
//      {"time": 0.5, "action": "tap", "x": 270, "y": 300, "hold": 0.05},
//      {"time": 1.0, "action": "drag", "from": [270, 200], "to": [270, 600], "duration": 0.15},
//      {"time": 2.0, "action": "down", "x": 100, "y": 100, "finger": 1},
//      {"time": 2.1, "action": "move", "x": 150, "y": 120, "finger": 1, "duration": 0.1},
//      {"time": 2.3, "action": "up", "finger": 1},
//      {"time": 2.4, "action": "cancel", "finger": 0}]}
// "finger" defaults to 0 (the mouse). A drag goes down at "from", moves every frame toward "to"
// and lifts there. A move with a duration glides from the finger's last position. Up and cancel
// take an optional position (both "x" and "y"), else the finger's last position.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace sj {

class Log;

enum class ScriptedActionKind { Tap, Drag, Down, Move, Up, Cancel };
enum class ScriptUnit { Pixels, Screen };

struct ScriptedAction {
  double Time = 0;
  ScriptedActionKind Kind = ScriptedActionKind::Tap;
  int Finger = 0;
  ScriptUnit Unit = ScriptUnit::Pixels;
  glm::vec2 From{0};        // drag only
  glm::vec2 Position{0};    // tap, down, move, up, cancel; a drag's end point
  bool HasPosition = true;  // false for an up or cancel without coordinates
  double Duration = 0;      // a drag's or move's length; a tap's hold
};

struct ScriptedInput {
  std::string SourceName;               // the file it came from, for log lines
  std::vector<ScriptedAction> Actions;  // sorted by time; equal times keep file order
  // Seconds until the last lift or move has been played.
  double Length() const;
};

// Parses a script; on any error logs a line per fault naming the source and the field and
// returns nothing, so a bad file plays nothing. Unknown keys are errors here, so a misspelt key
// never quietly becomes a default. The ranges are in assets/input/README.md.
std::optional<ScriptedInput> ParseScriptedInput(std::string_view text, std::string_view sourceName,
                                                Log& log);
std::optional<ScriptedInput> LoadScriptedInput(const std::string& path, Log& log);

// Plays a script into the input module, on the real clock of the scene, starting with the
// first frame it is polled in (script time 0).
class ScriptedInputSource : public InputSource {
 public:
  explicit ScriptedInputSource(ScriptedInput script);

  void Poll(InputModule& input) override;
  bool Finished() const override;
  // Script seconds played so far.
  double Elapsed() const { return elapsed; }

 private:
  struct Glide {
    int Finger;
    glm::vec2 From;  // pixels
    glm::vec2 To;    // pixels
    double Start;
    double Duration;
    bool Moves;    // a held tap waits without moving
    bool Release;  // lifts at the end
  };
  struct LastPosition {
    int Finger;
    glm::vec2 Pixels;
  };

  void AdvanceGlides(InputModule& input);
  void AddGlide(InputModule& input, const Glide& glide);
  void Start(const ScriptedAction& action, InputModule& input);
  void Send(InputModule& input, int finger, glm::vec2 pixels, PointerPhase phase);
  glm::vec2 ToPixels(const InputModule& input, ScriptUnit unit, glm::vec2 value) const;
  glm::vec2 LastPixels(int finger) const;

  ScriptedInput script;
  std::size_t next = 0;
  std::vector<Glide> glides;
  std::vector<LastPosition> lastPositions;
  double startRealTime = 0;
  double elapsed = 0;
  bool started = false;
};

// Hands the script to the scene's input module, which owns the player for the scene's life.
ScriptedInputSource& PlayScriptedInput(Scene& scene, ScriptedInput script);

}  // namespace sj
