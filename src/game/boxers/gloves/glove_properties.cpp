/*
 * Turns a glove kind's JSON into a shared, read-only GloveProperties. The fallback loader calls
 * the file loader, which reads the text and passes it to the parser; there one DataReader collects
 * the faults of the fields, so a single load can report several of them. Nothing is handed out
 * until the reader has been asked whether it failed, so callers get a complete kind or none. The
 * kind keeps plain pointers to the registry's templates and doesn't own them.
 */
#include "game/boxers/gloves/glove_properties.h"

#include <optional>
#include <vector>

#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"

namespace sj {
namespace {

// Sane values of a glove kind (assets/gloves/README.md says why): roomy for tuning, but a K of
// 1e-30 would throw a glove out of the arena and one of 1e30 would never let it leave the hand.
constexpr DataRange<float> K_RANGE{0.01f, 1000.f};
constexpr DataRange<float> VELOCITY_RANGE{0.1f, 1000.f};
// Shares multiply the base damage at each shot and the product is cut to a whole number: 0.5 of 15
// gives 7. Zero is allowed, for gloves that deal nothing.
constexpr DataRange<float> DAMAGE_SHARE_RANGE{0.f, 100.f};
// Stands in for a bound the file leaves out. It differs from the struct's own 0.8 and 1.2, so a
// file with neither bound deals exactly the base damage.
constexpr float DEFAULT_DAMAGE_SHARE = 1.f;
constexpr DataLength NAME_LENGTH{1, 64};
constexpr DataLength TEMPLATE_NAME_LENGTH{1, 128};

// Builds the wording shared by the error for gloves and the warning for effects; the caller picks
// the severity.
std::string UnknownTemplate(const std::string& name, const TemplateRegistry& templates) {
  std::vector<std::string_view> names;
  for (const auto& entry : templates.All()) names.push_back(entry.first);
  std::string problem = Concat("names no known template \"", name, "\"");
  // An empty result means no name is close enough, and the hint is dropped.
  if (const std::string_view close = ClosestName(name, names); !close.empty())
    problem += Concat(" (did you mean ", close, "?)");
  return problem;
}

const ObjectTemplate* RequiredTemplate(const DataField& field, const TemplateRegistry& templates) {
  const auto name = field.Text(TEMPLATE_NAME_LENGTH);
  if (!name) return nullptr;
  const ObjectTemplate* found = templates.Find(*name);
  if (!found) field.Error(UnknownTemplate(*name, templates));
  return found;
}

// An effect may be left out (or null); a bad one is a warning and the glove shows none of it.
const ObjectTemplate* OptionalTemplate(const DataField& field, const TemplateRegistry& templates) {
  // Presence is tested first because Value() is dereferenced right after it.
  if (!field.Present() || field.Value()->IsNull()) return nullptr;
  const DataValue& value = *field.Value();
  // An empty string counts as a mistake, unlike null, and is warned about.
  if (!value.IsText() || value.AsText().empty()) {
    field.Warning(Concat("expected a template name, got ", value.Describe(), "; no effect"));
    return nullptr;
  }
  const ObjectTemplate* found = templates.Find(value.AsText());
  // Only a warning, so the null returned below doesn't reject the kind.
  if (!found) field.Warning(Concat(UnknownTemplate(value.AsText(), templates), "; no effect"));
  return found;
}

}  // namespace

std::shared_ptr<const GloveProperties> ParseGloveProperties(std::string_view json,
                                                            std::string_view source,
                                                            const TemplateRegistry& templates,
                                                            Log& log) {
  DataReader reader(std::string(source), "glove kind rejected");
  std::shared_ptr<const GloveProperties> result;
  if (reader.Parse(json) && reader.Root().Object()) {
    const DataField root = reader.Root();
    // "Why" is accepted but never read, which lets a file carry a note. A new key has to be added
    // here as well as read below.
    root.KnownKeys({"Name", "LeftGloveTemplate", "RightGloveTemplate", "MinDamagePercantage",
                    "MaxDamagePercantage", "K", "InitialVelocity", "PerfectTrailParticles",
                    "PerfectLaunchParticles", "TrailParticles", "HitParticles",
                    "IdleTrailParticles", "Why"});
    auto kind = std::make_shared<GloveProperties>();
    // Set before Name is read, so that a missing or bad Name leaves the source as the name.
    kind->Name = std::string(source);
    root["Name"].Keep(kind->Name, NAME_LENGTH);
    kind->LeftGloveTemplate = RequiredTemplate(root["LeftGloveTemplate"], templates);
    kind->RightGloveTemplate = RequiredTemplate(root["RightGloveTemplate"], templates);
    const auto k = root["K"].Number(K_RANGE);
    const auto velocity = root["InitialVelocity"].Number(VELOCITY_RANGE);
    const auto minDamage =
        root["MinDamagePercantage"].NumberOr(DEFAULT_DAMAGE_SHARE, DAMAGE_SHARE_RANGE);
    const auto maxDamage =
        root["MaxDamagePercantage"].NumberOr(DEFAULT_DAMAGE_SHARE, DAMAGE_SHARE_RANGE);
    // Compared only when both bounds were read. A lone minimum of 1.5 is rejected too, since the
    // maximum then defaults to 1.
    if (minDamage && maxDamage && *minDamage > *maxDamage)
      root["MinDamagePercantage"].Error(
          Concat("is above MaxDamagePercantage (", *minDamage, " > ", *maxDamage, ")"));
    kind->PerfectTrailParticles = OptionalTemplate(root["PerfectTrailParticles"], templates);
    kind->PerfectLaunchParticles = OptionalTemplate(root["PerfectLaunchParticles"], templates);
    kind->TrailParticles = OptionalTemplate(root["TrailParticles"], templates);
    kind->HitParticles = OptionalTemplate(root["HitParticles"], templates);
    kind->IdleTrailParticles = OptionalTemplate(root["IdleTrailParticles"], templates);
    // This check must come before the dereferences: a number that is missing or out of range
    // leaves its optional empty and marks the reader as failed.
    if (!reader.Failed()) {
      kind->K = *k;
      kind->InitialVelocity = *velocity;
      kind->MinDamagePercantage = *minDamage;
      kind->MaxDamagePercantage = *maxDamage;
      result = std::move(kind);
    }
  }
  // Runs for accepted kinds too, so their warnings reach the log.
  reader.LogTo(log);
  return result;
}

std::shared_ptr<const GloveProperties> LoadGloveProperties(const std::filesystem::path& file,
                                                           const TemplateRegistry& templates,
                                                           Log& log) {
  std::string problem;
  const auto text = ReadDataFile(file, problem);
  if (!text) {
    log.Error(Concat(DataFileName(file), ": ", problem, "; glove kind rejected"));
    return nullptr;
  }
  return ParseGloveProperties(*text, DataFileName(file), templates, log);
}

std::shared_ptr<const GloveProperties> LoadGloveKindOr(
    const std::filesystem::path& file, const TemplateRegistry& templates, Log& log,
    std::shared_ptr<const GloveProperties> fallback) {
  if (auto kind = LoadGloveProperties(file, templates, log)) return kind;
  // The reason for the rejection is already logged; this adds the consequence. The fallback may
  // itself be null, and the caller then receives null.
  log.Warning(Concat(DataFileName(file), ": using the ", fallback ? fallback->Name : "missing",
                     " gloves instead"));
  return fallback;
}

std::filesystem::path GloveKindDirectory() {
  return AssetsDirectory() / "gloves";
}

}  // namespace sj
