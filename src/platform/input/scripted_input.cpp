/*
 * Reads a touch script into a list of actions sorted by time, then replays it as pointer events
 * injected into the input module. Parsing is all or nothing: if the reader failed, no script is
 * returned. During playback each poll sets the elapsed real time, advances the glides (touches
 * that last beyond one moment) and then starts the actions that are due. Both of those steps read
 * that elapsed time, so it must be set first. Events go out through one sender that also remembers
 * where each finger was last put.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"

namespace sj {

namespace {

constexpr double DEFAULT_TAP_HOLD = 0.05;
constexpr double DEFAULT_DRAG_DURATION = 0.2;
constexpr double EPSILON = 1e-4;  // frame clocks add floats; a due time must not slip a frame
constexpr int MAX_FINGER_ID = 1000;

// Sane values of a script (assets/input/README.md says why).
constexpr DataRange<double> TIME_RANGE{0, 3600};
constexpr DataRange<double> DURATION_RANGE{0, 3600};
constexpr DataRange<float> COORDINATE_RANGE{-100000.f, 100000.f};
constexpr DataRange<int> FINGER_RANGE{0, MAX_FINGER_ID};
constexpr DataLength ACTION_COUNT{0, 100000};
constexpr DataLength DESCRIPTION_LENGTH{0, 10000};

// In the order of ScriptedActionKind and ScriptUnit.
constexpr std::array<std::string_view, 6> ACTION_NAMES{"tap",  "drag", "down",
                                                       "move", "up",   "cancel"};
constexpr std::array<std::string_view, 2> UNIT_NAMES{"pixels", "screen"};

// Takes a list of exactly two numbers. Both are read before either is tested, so a bad x does not
// keep y from being checked.
std::optional<glm::vec2> Point(const DataField& field) {
  if (!field.List({2, 2})) return std::nullopt;
  const auto x = field[0].Number(COORDINATE_RANGE);
  const auto y = field[1].Number(COORDINATE_RANGE);
  if (!x || !y) return std::nullopt;
  return glm::vec2(*x, *y);
}

// "x" and "y" together; `present` says whether either was given.
bool XY(const DataField& action, bool required, glm::vec2& out, bool& present) {
  // One coordinate alone counts as given, so an "up" with just "x" still has to supply "y".
  present = action["x"].Present() || action["y"].Present();
  if (!present && !required) return true;
  const auto x = action["x"].Number(COORDINATE_RANGE);
  const auto y = action["y"].Number(COORDINATE_RANGE);
  if (!x || !y) return false;
  out = {*x, *y};
  return true;
}

// On entry `out` holds the default, which stays when the field gives no usable value; callers must
// therefore set it first.
void Duration(const DataField& field, double& out) {
  if (auto value = field.NumberOr(out, DURATION_RANGE)) out = *value;
}

// Unknown keys are refused so that a misspelt "duration" does not silently become the default.
bool Action(const DataField& item, ScriptUnit fileUnit, ScriptedAction& out) {
  if (!item.Object()) return false;
  const auto kind = item["action"].Choice(ACTION_NAMES);
  const auto time = item["time"].Number(TIME_RANGE);
  const auto finger = item["finger"].NumberOr(0, FINGER_RANGE);
  const auto unit = item["unit"].ChoiceOr(static_cast<std::size_t>(fileUnit), UNIT_NAMES);
  // The switch below needs a valid kind, so this test cannot wait. The other results are tested
  // after the switch, which lets the keys and fields of the action be checked even when its time
  // is bad.
  if (!kind) return false;
  out.Kind = static_cast<ScriptedActionKind>(*kind);
  bool present = false;
  switch (out.Kind) {
    case ScriptedActionKind::Tap:
      item.KnownKeys({"time", "action", "finger", "unit", "x", "y", "hold"}, UnknownKeys::Refuse);
      out.Duration = DEFAULT_TAP_HOLD;
      XY(item, true, out.Position, present);
      Duration(item["hold"], out.Duration);
      break;
    case ScriptedActionKind::Drag: {
      item.KnownKeys({"time", "action", "finger", "unit", "from", "to", "duration"},
                     UnknownKeys::Refuse);
      out.Duration = DEFAULT_DRAG_DURATION;
      const auto from = Point(item["from"]);
      const auto to = Point(item["to"]);
      // Both ends or neither: a drag never pairs a given end with a default one.
      if (from && to) {
        out.From = *from;
        out.Position = *to;
      }
      Duration(item["duration"], out.Duration);
      break;
    }
    case ScriptedActionKind::Down:
      item.KnownKeys({"time", "action", "finger", "unit", "x", "y"}, UnknownKeys::Refuse);
      XY(item, true, out.Position, present);
      break;
    case ScriptedActionKind::Move:
      item.KnownKeys({"time", "action", "finger", "unit", "x", "y", "duration"},
                     UnknownKeys::Refuse);
      XY(item, true, out.Position, present);
      Duration(item["duration"], out.Duration);
      break;
    case ScriptedActionKind::Up:
    case ScriptedActionKind::Cancel:
      item.KnownKeys({"time", "action", "finger", "unit", "x", "y"}, UnknownKeys::Refuse);
      XY(item, false, out.Position, present);
      // Without a position of its own, the lift happens where the finger was last put.
      out.HasPosition = present;
      break;
  }
  if (!time || !finger || !unit) return false;
  out.Time = *time;
  out.Finger = *finger;
  out.Unit = static_cast<ScriptUnit>(*unit);
  return true;
}

void Script(const DataField& root, ScriptedInput& out) {
  if (!root.Object()) return;
  root.KnownKeys({"touches", "unit", "description"}, UnknownKeys::Refuse);
  // The description is checked for type and length, and its text is then discarded.
  root["description"].TextOr({}, DESCRIPTION_LENGTH);
  const auto fileUnit = root["unit"].ChoiceOr(0, UNIT_NAMES);
  const DataField touches = root["touches"];
  if (!touches.List(ACTION_COUNT) || !fileUnit) return;
  out.Actions.reserve(touches.Value()->Items().size());
  for (const DataField& item : touches.Items()) {
    ScriptedAction action;
    if (Action(item, static_cast<ScriptUnit>(*fileUnit), action)) out.Actions.push_back(action);
  }
  // Stable, so actions with equal times keep their order in the script: a down written before a
  // move at the same second is still sent first.
  std::stable_sort(out.Actions.begin(), out.Actions.end(),
                   [](const auto& a, const auto& b) { return a.Time < b.Time; });
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, double t) {
  return a + (b - a) * static_cast<float>(std::clamp(t, 0.0, 1.0));
}

}  // namespace

// The latest end is not always that of the last action: a drag at 2.0 lasting 0.5 ends at 2.5,
// after an up at 2.2. An empty script has length 0.
double ScriptedInput::Length() const {
  double length = 0;
  for (const auto& a : Actions) {
    const bool timed = a.Kind == ScriptedActionKind::Tap || a.Kind == ScriptedActionKind::Drag ||
                       a.Kind == ScriptedActionKind::Move;
    length = std::max(length, a.Time + (timed ? a.Duration : 0));
  }
  return length;
}

std::optional<ScriptedInput> ParseScriptedInput(std::string_view text, std::string_view sourceName,
                                                Log& log) {
  DataReader reader(std::string(sourceName), "nothing will be played");
  ScriptedInput script;
  script.SourceName = std::string(sourceName);
  if (reader.Parse(text)) Script(reader.Root(), script);
  // Comes before the failure test so that what the reader collected is logged whether or not the
  // script is accepted.
  reader.LogTo(log);
  if (reader.Failed()) return std::nullopt;
  return script;
}

std::optional<ScriptedInput> LoadScriptedInput(const std::string& path, Log& log) {
  std::string problem;
  const auto text = ReadDataFile(path, problem);
  if (!text) {
    log.Error(Concat(DataFileName(path), ": ", problem, "; nothing will be played"));
    return std::nullopt;
  }
  return ParseScriptedInput(*text, DataFileName(path), log);
}

ScriptedInputSource::ScriptedInputSource(ScriptedInput input) : script(std::move(input)) {
  glides.reserve(8);
  lastPositions.reserve(8);
}

// Not finished before the first poll, so even an empty script is polled once. Afterwards running
// glides hold it open, since their final move or lift is still to be sent.
bool ScriptedInputSource::Finished() const {
  return started && next >= script.Actions.size() && glides.empty();
}

void ScriptedInputSource::Poll(InputModule& input) {
  // The real clock keeps the script's pace independent of the scaled game clock. Script time 0 is
  // the first poll, not the moment the source was created.
  const double now = input.GetScene().GetTime().RealNow();
  if (!started) {
    started = true;
    startRealTime = now;
  }
  elapsed = now - startRealTime;
  // Running glides first, so a finger that lifts at the moment a new action begins is up first.
  AdvanceGlides(input);
  // Several actions can start in one poll after a long frame, in script order. With the tolerance,
  // an action due at 0.1 starts when 0.09995 has elapsed.
  while (next < script.Actions.size() && script.Actions[next].Time <= elapsed + EPSILON)
    Start(script.Actions[next++], input);
}

void ScriptedInputSource::AdvanceGlides(InputModule& input) {
  // The index advances only past a glide that stays; erasing one moves the next into its place.
  for (std::size_t i = 0; i < glides.size();) {
    const Glide& g = glides[i];
    const double end = g.Start + g.Duration;
    if (elapsed + EPSILON < end) {
      // The tolerance can start a glide slightly early, and then no move is sent until its start
      // has passed. A drag from x 100 to 300 that starts at 1.0 and lasts 0.2 is at x 150 when
      // 1.05 has elapsed.
      if (g.Moves && elapsed > g.Start)
        Send(input, g.Finger, Lerp(g.From, g.To, (elapsed - g.Start) / g.Duration),
             PointerPhase::Move);
      ++i;
      continue;
    }
    // Copied because `g` refers into the vector and would not survive the erase. The time is up,
    // so AddGlide sends the closing events instead of storing it again.
    const Glide ended = g;
    glides.erase(glides.begin() + static_cast<std::ptrdiff_t>(i));
    AddGlide(input, ended);
  }
}

void ScriptedInputSource::Start(const ScriptedAction& a, InputModule& input) {
  // Converted once, at the start: a later change of screen size does not bend a glide already
  // under way.
  const glm::vec2 at = ToPixels(input, a.Unit, a.Position);
  switch (a.Kind) {
    case ScriptedActionKind::Tap:
      Send(input, a.Finger, at, PointerPhase::Down);
      // Timed from the scripted time, not from this poll: a tap due at 1.0 with a 0.05 hold,
      // started at 1.02, still lifts from 1.05 on.
      AddGlide(input, {a.Finger, at, at, a.Time, a.Duration, false, true});
      break;
    case ScriptedActionKind::Drag: {
      const glm::vec2 from = ToPixels(input, a.Unit, a.From);
      Send(input, a.Finger, from, PointerPhase::Down);
      AddGlide(input, {a.Finger, from, at, a.Time, a.Duration, true, true});
      break;
    }
    case ScriptedActionKind::Down: Send(input, a.Finger, at, PointerPhase::Down); break;
    case ScriptedActionKind::Move:
      // Glides from wherever the finger was last put and leaves it down at the end.
      AddGlide(input, {a.Finger, LastPixels(a.Finger), at, a.Time, a.Duration, true, false});
      break;
    case ScriptedActionKind::Up:
    case ScriptedActionKind::Cancel: {
      const PointerPhase phase =
          a.Kind == ScriptedActionKind::Up ? PointerPhase::Up : PointerPhase::Cancel;
      Send(input, a.Finger, a.HasPosition ? at : LastPixels(a.Finger), phase);
      break;
    }
  }
}

// A glide that is already over (no duration, or its action came late) ends at once.
void ScriptedInputSource::AddGlide(InputModule& input, const Glide& glide) {
  if (elapsed + EPSILON < glide.Start + glide.Duration) {
    glides.push_back(glide);
    return;
  }
  // The exact target is sent before any lift, however far the last step fell short. A drag of no
  // duration thus sends down, move and up within one poll.
  if (glide.Moves) Send(input, glide.Finger, glide.To, PointerPhase::Move);
  if (glide.Release) Send(input, glide.Finger, glide.To, PointerPhase::Up);
}

// Keeps one entry per finger, even after it lifts. The position remembered is the one sent, before
// the module clamps it to the screen.
void ScriptedInputSource::Send(InputModule& input, int finger, glm::vec2 pixels,
                               PointerPhase phase) {
  input.Inject({finger, pixels, phase});
  for (auto& last : lastPositions) {
    if (last.Finger != finger) continue;
    last.Pixels = pixels;
    return;
  }
  lastPositions.push_back({finger, pixels});
}

glm::vec2 ScriptedInputSource::ToPixels(const InputModule& input, ScriptUnit unit,
                                        glm::vec2 value) const {
  // Screen values are fractions of each side: (0.5, 0.25) on an 800 by 600 screen becomes (400,
  // 150).
  return unit == ScriptUnit::Screen ? value * input.ScreenSize() : value;
}

glm::vec2 ScriptedInputSource::LastPixels(int finger) const {
  for (const auto& last : lastPositions)
    if (last.Finger == finger) return last.Pixels;
  // A finger this source has not yet sent anything for counts as being at the bottom-left corner.
  return {0, 0};
}

ScriptedInputSource& PlayScriptedInput(Scene& scene, ScriptedInput script) {
  auto source = std::make_unique<ScriptedInputSource>(std::move(script));
  // Taken before the pointer is moved away; the source itself stays at the same address, now owned
  // by the input module.
  ScriptedInputSource& result = *source;
  Input(scene).AddSource(std::move(source));
  return result;
}

}  // namespace sj
