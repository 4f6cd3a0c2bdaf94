// GloveProperties: one kind of gloves as data (the left and right glove templates, the damage
// roll, the pull-back stiffness, the launch speed and the optional effects), loaded and checked
// from a JSON file under assets/gloves/. The gloves manager and boxer templates hold the kinds;
// the gloves controller makes gloves from them and each glove reads its own kind in flight.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sj {

class Log;
class TemplateRegistry;
struct ObjectTemplate;

struct GloveProperties {
  std::string Name;  // for log lines
  const ObjectTemplate* LeftGloveTemplate = nullptr;
  const ObjectTemplate* RightGloveTemplate = nullptr;
  // Bounds of the random share of the base damage a throw carries.
  float MinDamagePercantage = 0.8f;
  float MaxDamagePercantage = 1.2f;
  // Stiffness of the pull-back (multiplied by the economy's arm factor at every throw).
  float K = 0.2f;
  // Launch speed handed to the spline mover (units per second).
  float InitialVelocity = 20.f;
  // Effects; each may be missing, and a glove then shows none of it.
  const ObjectTemplate* PerfectTrailParticles = nullptr;
  const ObjectTemplate* PerfectLaunchParticles = nullptr;
  const ObjectTemplate* TrailParticles = nullptr;
  const ObjectTemplate* HitParticles = nullptr;
  const ObjectTemplate* IdleTrailParticles = nullptr;
};

// Reads a glove kind from JSON text; `source` names the file in log lines. Templates are found
// by name in `templates`. Null, with a line per fault naming the source and the field, when a
// template is missing or unknown, or K, InitialVelocity or the damage bounds are not numbers in
// their ranges (assets/gloves/README.md) with min <= max. An unknown effect name, a bad Name and
// an unknown key are warnings: the effect is left out, the name is the file's.
std::shared_ptr<const GloveProperties> ParseGloveProperties(std::string_view json,
                                                            std::string_view source,
                                                            const TemplateRegistry& templates,
                                                            Log& log);

// The same for a file; an unreadable file is an error too.
std::shared_ptr<const GloveProperties> LoadGloveProperties(const std::filesystem::path& file,
                                                           const TemplateRegistry& templates,
                                                           Log& log);

// A kind's file, or `fallback` (with a log line saying so) when the file is rejected.
std::shared_ptr<const GloveProperties> LoadGloveKindOr(
    const std::filesystem::path& file, const TemplateRegistry& templates, Log& log,
    std::shared_ptr<const GloveProperties> fallback);

// assets/gloves/
std::filesystem::path GloveKindDirectory();

}  // namespace sj
