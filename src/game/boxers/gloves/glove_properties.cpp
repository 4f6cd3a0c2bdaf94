#include "game/boxers/gloves/glove_properties.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/core/assets_directory.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"

namespace sj {
namespace {

using Json = nlohmann::json;

// Reads fields of one kind; the first fault is logged and stops the read.
class KindReader {
 public:
  KindReader(const Json& root, std::string_view source, const TemplateRegistry& templates, Log& log)
      : root(root), source(source), templates(templates), log(log) {}

  bool Failed() const { return failed; }

  const ObjectTemplate* RequiredTemplate(const char* field) {
    if (failed) return nullptr;
    auto it = root.find(field);
    if (it == root.end() || !it->is_string()) return Fail(field, "is missing (a template name)");
    const ObjectTemplate* found = templates.Find(it->get<std::string>());
    if (!found)
      return Fail(field, Concat("names no known template \"", it->get<std::string>(), "\""));
    return found;
  }

  const ObjectTemplate* OptionalTemplate(const char* field) {
    if (failed) return nullptr;
    auto it = root.find(field);
    if (it == root.end() || it->is_null()) return nullptr;
    if (!it->is_string()) {
      log.Warning(Concat(source, ": field ", field, " is not a template name; no effect"));
      return nullptr;
    }
    const ObjectTemplate* found = templates.Find(it->get<std::string>());
    if (!found)
      log.Warning(Concat(source, ": field ", field, " names no known template \"",
                         it->get<std::string>(), "\"; no effect"));
    return found;
  }

  std::optional<float> Number(const char* field, bool positive, std::optional<float> fallback) {
    if (failed) return std::nullopt;
    auto it = root.find(field);
    if (it == root.end()) {
      if (fallback) return fallback;
      Fail(field, "is missing");
      return std::nullopt;
    }
    if (!it->is_number()) {
      Fail(field, "is not a number");
      return std::nullopt;
    }
    const float value = it->get<float>();
    if (!std::isfinite(value) || (positive ? value <= 0.f : value < 0.f)) {
      Fail(field,
           Concat(positive ? "must be above 0" : "must not be negative", " (is ", value, ")"));
      return std::nullopt;
    }
    return value;
  }

  std::nullptr_t Fail(const char* field, std::string_view why) {
    log.Error(Concat(source, ": field ", field, " ", why, "; glove kind rejected"));
    failed = true;
    return nullptr;
  }

 private:
  const Json& root;
  std::string_view source;
  const TemplateRegistry& templates;
  Log& log;
  bool failed = false;
};

}  // namespace

std::shared_ptr<const GloveProperties> ParseGloveProperties(std::string_view json,
                                                            std::string_view source,
                                                            const TemplateRegistry& templates,
                                                            Log& log) {
  Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.Error(Concat(source, ": not a JSON object; glove kind rejected"));
    return nullptr;
  }
  auto kind = std::make_shared<GloveProperties>();
  KindReader read(root, source, templates, log);
  kind->Name = root.value("Name", std::string(source));
  kind->LeftGloveTemplate = read.RequiredTemplate("LeftGloveTemplate");
  kind->RightGloveTemplate = read.RequiredTemplate("RightGloveTemplate");
  const auto k = read.Number("K", true, std::nullopt);
  const auto velocity = read.Number("InitialVelocity", true, std::nullopt);
  const auto minDamage = read.Number("MinDamagePercantage", false, 1.f);
  const auto maxDamage = read.Number("MaxDamagePercantage", false, 1.f);
  if (read.Failed()) return nullptr;
  if (*minDamage > *maxDamage) {
    read.Fail("MinDamagePercantage",
              Concat("is above MaxDamagePercantage (", *minDamage, " > ", *maxDamage, ")"));
    return nullptr;
  }
  kind->K = *k;
  kind->InitialVelocity = *velocity;
  kind->MinDamagePercantage = *minDamage;
  kind->MaxDamagePercantage = *maxDamage;
  kind->PerfectTrailParticles = read.OptionalTemplate("PerfectTrailParticles");
  kind->PerfectLaunchParticles = read.OptionalTemplate("PerfectLaunchParticles");
  kind->TrailParticles = read.OptionalTemplate("TrailParticles");
  kind->HitParticles = read.OptionalTemplate("HitParticles");
  kind->IdleTrailParticles = read.OptionalTemplate("IdleTrailParticles");
  return kind;
}

std::shared_ptr<const GloveProperties> LoadGloveProperties(const std::filesystem::path& file,
                                                           const TemplateRegistry& templates,
                                                           Log& log) {
  std::ifstream in(file);
  if (!in) {
    log.Error(Concat(file.string(), ": cannot be read; glove kind rejected"));
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseGloveProperties(text.str(), file.string(), templates, log);
}

std::shared_ptr<const GloveProperties> LoadGloveKindOr(
    const std::filesystem::path& file, const TemplateRegistry& templates, Log& log,
    std::shared_ptr<const GloveProperties> fallback) {
  if (auto kind = LoadGloveProperties(file, templates, log)) return kind;
  log.Warning(Concat(file.string(), ": using the ", fallback ? fallback->Name : "missing",
                     " gloves instead"));
  return fallback;
}

std::filesystem::path GloveKindDirectory() {
  return AssetsDirectory() / "gloves";
}

}  // namespace sj
