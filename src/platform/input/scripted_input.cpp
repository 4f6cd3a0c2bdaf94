#include "platform/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace sj {

namespace {

using Json = nlohmann::json;

constexpr double DEFAULT_TAP_HOLD = 0.05;
constexpr double DEFAULT_DRAG_DURATION = 0.2;
constexpr double EPSILON = 1e-4;  // frame clocks add floats; a due time must not slip a frame
constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
constexpr int MAX_FINGER_ID = 1000;

// The first problem found: which field, and what is wrong with it.
struct ParseError {
  std::string Field;
  std::string Problem;
};

struct Reader {
  std::optional<ParseError> error;

  bool Fail(std::string field, std::string problem) {
    if (!error) error = ParseError{std::move(field), std::move(problem)};
    return false;
  }

  bool Number(const Json& object, const char* key, const std::string& where, double& out,
              bool required, double minimum = -1e12) {
    auto it = object.find(key);
    const std::string field = where + "." + key;
    if (it == object.end()) return required ? Fail(field, "missing") : true;
    if (!it->is_number()) return Fail(field, "expected a number");
    const double value = it->get<double>();
    if (!std::isfinite(value) || std::abs(value) > 1e12) return Fail(field, "out of range");
    if (value < minimum) return Fail(field, Concat("must be at least ", minimum));
    out = value;
    return true;
  }

  bool Point(const Json& object, const char* key, const std::string& where, glm::vec2& out) {
    auto it = object.find(key);
    const std::string field = where + "." + key;
    if (it == object.end()) return Fail(field, "missing");
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
      return Fail(field, "expected [x, y] numbers");
    const double x = (*it)[0].get<double>();
    const double y = (*it)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e12 || std::abs(y) > 1e12)
      return Fail(field, "out of range");
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  bool XY(const Json& object, const std::string& where, glm::vec2& out, bool required,
          bool& present) {
    const bool hasX = object.contains("x");
    const bool hasY = object.contains("y");
    present = hasX || hasY;
    if (!present && !required) return true;
    double x = 0;
    double y = 0;
    if (!Number(object, "x", where, x, true) || !Number(object, "y", where, y, true)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  bool Unit(const Json& object, const std::string& where, ScriptUnit& out) {
    auto it = object.find("unit");
    if (it == object.end()) return true;
    const std::string field = where.empty() ? "unit" : where + ".unit";
    if (!it->is_string()) return Fail(field, "expected \"pixels\" or \"screen\"");
    const auto& text = it->get_ref<const std::string&>();
    if (text == "pixels")
      out = ScriptUnit::Pixels;
    else if (text == "screen")
      out = ScriptUnit::Screen;
    else
      return Fail(field, "expected \"pixels\" or \"screen\", got \"" + text + "\"");
    return true;
  }

  // Unknown keys are refused so that a misspelt "duration" does not silently become the default.
  bool OnlyKeys(const Json& object, const std::string& where,
                std::initializer_list<const char*> allowed) {
    for (const auto& item : object.items()) {
      const bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const char* key) { return item.key() == key; });
      if (!known)
        return Fail(where.empty() ? item.key() : where + "." + item.key(), "unknown field");
    }
    return true;
  }

  bool Kind(const Json& object, const std::string& where, ScriptedActionKind& out) {
    auto it = object.find("action");
    const std::string field = where + ".action";
    if (it == object.end()) return Fail(field, "missing");
    if (!it->is_string()) return Fail(field, "expected a string");
    static constexpr std::pair<const char*, ScriptedActionKind> NAMES[] = {
        {"tap", ScriptedActionKind::Tap},   {"drag", ScriptedActionKind::Drag},
        {"down", ScriptedActionKind::Down}, {"move", ScriptedActionKind::Move},
        {"up", ScriptedActionKind::Up},     {"cancel", ScriptedActionKind::Cancel}};
    const auto& text = it->get_ref<const std::string&>();
    for (const auto& [name, kind] : NAMES) {
      if (text != name) continue;
      out = kind;
      return true;
    }
    return Fail(field, "unknown action \"" + text + "\" (tap, drag, down, move, up, cancel)");
  }

  bool Finger(const Json& object, const std::string& where, int& out) {
    auto it = object.find("finger");
    if (it == object.end()) return true;
    if (!it->is_number_integer()) return Fail(where + ".finger", "expected a whole number");
    const auto value = it->get<long long>();
    if (value < 0 || value > MAX_FINGER_ID)
      return Fail(where + ".finger", Concat("must be 0..", MAX_FINGER_ID));
    out = static_cast<int>(value);
    return true;
  }

  bool Action(const Json& item, const std::string& where, ScriptUnit fileUnit,
              ScriptedAction& out) {
    if (!item.is_object()) return Fail(where, "expected an object");
    out.Unit = fileUnit;
    if (!Kind(item, where, out.Kind) || !Number(item, "time", where, out.Time, true, 0) ||
        !Finger(item, where, out.Finger) || !Unit(item, where, out.Unit))
      return false;
    bool present = false;
    switch (out.Kind) {
      case ScriptedActionKind::Tap:
        out.Duration = DEFAULT_TAP_HOLD;
        return OnlyKeys(item, where, {"time", "action", "finger", "unit", "x", "y", "hold"}) &&
               XY(item, where, out.Position, true, present) &&
               Number(item, "hold", where, out.Duration, false, 0);
      case ScriptedActionKind::Drag:
        out.Duration = DEFAULT_DRAG_DURATION;
        return OnlyKeys(item, where,
                        {"time", "action", "finger", "unit", "from", "to", "duration"}) &&
               Point(item, "from", where, out.From) && Point(item, "to", where, out.Position) &&
               Number(item, "duration", where, out.Duration, false, 0);
      case ScriptedActionKind::Down:
        return OnlyKeys(item, where, {"time", "action", "finger", "unit", "x", "y"}) &&
               XY(item, where, out.Position, true, present);
      case ScriptedActionKind::Move:
        return OnlyKeys(item, where, {"time", "action", "finger", "unit", "x", "y", "duration"}) &&
               XY(item, where, out.Position, true, present) &&
               Number(item, "duration", where, out.Duration, false, 0);
      case ScriptedActionKind::Up:
      case ScriptedActionKind::Cancel:
        if (!OnlyKeys(item, where, {"time", "action", "finger", "unit", "x", "y"}) ||
            !XY(item, where, out.Position, false, present))
          return false;
        out.HasPosition = present;
        return true;
    }
    return Fail(where + ".action", "unknown action");
  }

  bool Script(const Json& root, ScriptedInput& out) {
    if (!root.is_object()) return Fail("(top level)", "expected an object with \"touches\"");
    ScriptUnit fileUnit = ScriptUnit::Pixels;
    if (!OnlyKeys(root, "", {"touches", "unit", "description"}) || !Unit(root, "", fileUnit))
      return false;
    auto touches = root.find("touches");
    if (touches == root.end()) return Fail("touches", "missing");
    if (!touches->is_array()) return Fail("touches", "expected a list of actions");
    out.Actions.reserve(touches->size());
    for (std::size_t i = 0; i < touches->size(); ++i) {
      ScriptedAction action;
      if (!Action((*touches)[i], Concat("touches[", i, "]"), fileUnit, action)) return false;
      out.Actions.push_back(action);
    }
    std::stable_sort(out.Actions.begin(), out.Actions.end(),
                     [](const auto& a, const auto& b) { return a.Time < b.Time; });
    return true;
  }
};

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, double t) {
  return a + (b - a) * static_cast<float>(std::clamp(t, 0.0, 1.0));
}

}  // namespace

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
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    log.Error(Concat("Scripted input ", sourceName, ": not valid JSON; nothing will be played"));
    return std::nullopt;
  }
  ScriptedInput script;
  script.SourceName = std::string(sourceName);
  Reader reader;
  if (!reader.Script(root, script)) {
    log.Error(Concat("Scripted input ", sourceName, ": ", reader.error->Field, ": ",
                     reader.error->Problem, "; nothing will be played"));
    return std::nullopt;
  }
  return script;
}

std::optional<ScriptedInput> LoadScriptedInput(const std::string& path, Log& log) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    log.Error(Concat("Scripted input ", path, ": cannot open the file; nothing will be played"));
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  const std::string content = text.str();
  if (content.size() > MAX_FILE_BYTES) {
    log.Error(Concat("Scripted input ", path, ": larger than ", MAX_FILE_BYTES,
                     " bytes; nothing will be played"));
    return std::nullopt;
  }
  return ParseScriptedInput(content, path, log);
}

ScriptedInputSource::ScriptedInputSource(ScriptedInput input) : script(std::move(input)) {
  glides.reserve(8);
  lastPositions.reserve(8);
}

bool ScriptedInputSource::Finished() const {
  return started && next >= script.Actions.size() && glides.empty();
}

void ScriptedInputSource::Poll(InputModule& input) {
  const double now = input.GetScene().GetTime().RealNow();
  if (!started) {
    started = true;
    startRealTime = now;
  }
  elapsed = now - startRealTime;
  // Running glides first, so a finger that lifts at the moment a new action begins is up first.
  AdvanceGlides(input);
  while (next < script.Actions.size() && script.Actions[next].Time <= elapsed + EPSILON)
    Start(script.Actions[next++], input);
}

void ScriptedInputSource::AdvanceGlides(InputModule& input) {
  for (std::size_t i = 0; i < glides.size();) {
    const Glide& g = glides[i];
    const double end = g.Start + g.Duration;
    if (elapsed + EPSILON < end) {
      if (g.Moves && elapsed > g.Start)
        Send(input, g.Finger, Lerp(g.From, g.To, (elapsed - g.Start) / g.Duration),
             PointerPhase::Move);
      ++i;
      continue;
    }
    const Glide ended = g;
    glides.erase(glides.begin() + static_cast<std::ptrdiff_t>(i));
    AddGlide(input, ended);
  }
}

void ScriptedInputSource::Start(const ScriptedAction& a, InputModule& input) {
  const glm::vec2 at = ToPixels(input, a.Unit, a.Position);
  switch (a.Kind) {
    case ScriptedActionKind::Tap:
      Send(input, a.Finger, at, PointerPhase::Down);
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
  if (glide.Moves) Send(input, glide.Finger, glide.To, PointerPhase::Move);
  if (glide.Release) Send(input, glide.Finger, glide.To, PointerPhase::Up);
}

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
  return unit == ScriptUnit::Screen ? value * input.ScreenSize() : value;
}

glm::vec2 ScriptedInputSource::LastPixels(int finger) const {
  for (const auto& last : lastPositions)
    if (last.Finger == finger) return last.Pixels;
  return {0, 0};
}

ScriptedInputSource& PlayScriptedInput(Scene& scene, ScriptedInput script) {
  auto source = std::make_unique<ScriptedInputSource>(std::move(script));
  ScriptedInputSource& result = *source;
  Input(scene).AddSource(std::move(source));
  return result;
}

}  // namespace sj
