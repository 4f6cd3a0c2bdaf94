// Glove kinds from arbitrary bytes: never a crash, and an accepted kind has finite values in
// the ranges the game relies on (a glove that can come home, a damage share that is a share).
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/boxers/gloves/glove_properties.h"
#include "platform/core/object_template.h"

namespace {

const sj::TemplateRegistry& Templates() {
  static const sj::ObjectTemplate templates[] = {
      {"LeftGlove", {}},         {"RightGlove", {}}, {"GloveHitParticles", {}}, {"GloveTrail", {}},
      {"GlovePerfectTrail", {}}, {"GlovePerfectLaunchParticles", {}},          {"GloveIdleTrail", {}},
  };
  static const sj::TemplateRegistry registry = [] {
    sj::TemplateRegistry r;
    for (const auto& t : templates) r.Register(t);
    return r;
  }();
  return registry;
}

}  // namespace

int FuzzGloveKind(const std::uint8_t* data, std::size_t size) {
  using namespace sj::fuzz;
  const auto kind = sj::ParseGloveProperties(Text(data, size), "fuzz.json", Templates(), QuietLog());
  if (!kind) return 0;
  Check(kind->LeftGloveTemplate && kind->RightGloveTemplate, "a kind without its templates");
  Check(Finite(kind->K) && kind->K > 0.f, "K not a positive number");
  Check(Finite(kind->InitialVelocity) && kind->InitialVelocity > 0.f, "launch speed not positive");
  Check(Finite(kind->MinDamagePercantage) && Finite(kind->MaxDamagePercantage) &&
            kind->MinDamagePercantage <= kind->MaxDamagePercantage,
        "damage bounds not ordered numbers");
  return 0;
}
