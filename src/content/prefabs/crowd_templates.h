// The crowd figure: the light enemy that crowd spawners scatter over an arena part. A small
// low-poly boxer (a round body, a head with eyes, two gloves, two legs) on one capsule while it
// stands, with a little animator (walk, right hook, fall) and a tumble that is made only when it
// falls. Its tuning comes from assets/crowds/crowd_figure.json (fields in the folder's README).
#pragma once

#include <filesystem>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/core/object_template.h"

namespace sj {

class Log;
class Scene;

inline constexpr std::string_view kCrowdFigureTemplate = "Crowd Figure";

// What a designer tunes about the figure. A field the file gets wrong keeps its default here.
struct CrowdFigureTuning {
  float Height = 1.4f;      // metres, feet to the top of the head
  float Radius = 0.26f;     // of the standing capsule
  float WalkSpeed = 7.f;    // metres per second at full input (the crowd walks at 0.3 of it)
  float Mass = 20.f;        // of the tumbling body, kilograms
  float FallSpeedPerPower = 1.6f;
  float FallMaxSpeed = 12.f;
  float FallLift = 1.5f;
  float FallSpin = 7.f;
  float FallDrag = 0.6f;
  float RestSeconds = 4.f;
  glm::vec4 Skin{1.f, 0.62f, 0.3f, 1.f};
  glm::vec4 Shorts{0.55f, 0.25f, 0.8f, 1.f};
  glm::vec4 Gloves{0.95f, 0.2f, 0.25f, 1.f};
  glm::vec4 Dead{0.62f, 0.6f, 0.66f, 1.f};
};

// The tuning from a file's bytes; `source` names the file in log lines. Every bad field is one
// line naming the file and the field, and keeps its default; text that is no JSON object keeps
// them all.
CrowdFigureTuning ParseCrowdFigureTuning(std::string_view json, std::string_view source, Log& log);
// Reads the file; a missing or unreadable one is a log line and gives the defaults.
CrowdFigureTuning LoadCrowdFigureTuning(const std::filesystem::path& file, Log& log);
// assets/crowds/crowd_figure.json
std::filesystem::path CrowdFigureFile();

// The scene's crowd figure template, made once from the tuning (read from CrowdFigureFile the
// first time) and registered under kCrowdFigureTemplate. Also keeps fallen figures (the "Dead"
// layer) off the boxers and gloves.
const ObjectTemplate& RegisterCrowdTemplates(Scene& scene);
// The same with given tuning (tests); the first call of a scene decides.
const ObjectTemplate& RegisterCrowdTemplates(Scene& scene, const CrowdFigureTuning& tuning);

}  // namespace sj
