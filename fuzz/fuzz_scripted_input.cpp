// Scripted touches from arbitrary bytes: never a crash, and an accepted script is sorted with
// finite times and positions.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/input/scripted_input.h"

int FuzzScriptedInput(const std::uint8_t* data, std::size_t size) {
  using namespace sj::fuzz;
  const auto script = sj::ParseScriptedInput(Text(data, size), "fuzz.json", QuietLog());
  if (!script) return 0;
  double previous = 0.0;
  for (const sj::ScriptedAction& action : script->Actions) {
    Check(std::isfinite(action.Time) && action.Time >= previous, "actions out of time order");
    Check(std::isfinite(action.Duration) && action.Duration >= 0.0, "a duration that is not finite");
    Check(Finite(action.Position.x) && Finite(action.Position.y) && Finite(action.From.x) &&
              Finite(action.From.y),
          "a position that is not finite");
    previous = action.Time;
  }
  Check(std::isfinite(script->Length()), "a script of no finite length");
  return 0;
}
