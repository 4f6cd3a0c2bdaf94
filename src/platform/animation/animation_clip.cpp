#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace sj {

// --- Clip ------------------------------------------------------------------------------------

BoneTrack& AnimationClip::TrackFor(std::string_view bone) {
  for (auto& track : Tracks)
    if (track.Bone == bone) return track;
  Tracks.push_back(BoneTrack{std::string(bone), {}, {}});
  return Tracks.back();
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view bone, float time,
                                             const glm::quat& value) {
  auto& keys = TrackFor(bone).Rotations;
  auto at = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const RotationKey& k) { return t < k.Time; });
  keys.insert(at, RotationKey{time, glm::normalize(value)});
  return *this;
}

AnimationClip& AnimationClip::AddRotationKeyDegrees(std::string_view bone, float time,
                                                    const glm::vec3& degrees) {
  return AddRotationKey(bone, time, EulerDegrees(degrees));
}

AnimationClip& AnimationClip::AddPositionKey(std::string_view bone, float time,
                                             const glm::vec3& value) {
  auto& keys = TrackFor(bone).Positions;
  auto at = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const PositionKey& k) { return t < k.Time; });
  keys.insert(at, PositionKey{time, value});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
  auto at = std::upper_bound(Events.begin(), Events.end(), event.Time,
                             [](float t, const AnimationEvent& e) { return t < e.Time; });
  Events.insert(at, std::move(event));
  return *this;
}

const BoneTrack* AnimationClip::FindTrack(std::string_view bone) const {
  for (const auto& track : Tracks)
    if (track.Bone == bone) return &track;
  return nullptr;
}

namespace {

// Index of the last key at or before time (keys non-empty, time inside the key range).
template <class Key>
std::size_t SegmentStart(const std::vector<Key>& keys, float time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& k) { return t < k.Time; });
  return static_cast<std::size_t>(after - keys.begin()) - 1;
}

}  // namespace

glm::quat AnimationClip::SampleRotation(const BoneTrack& track, float time) {
  const auto& keys = track.Rotations;
  if (keys.empty()) return glm::quat(1.f, 0.f, 0.f, 0.f);
  if (time <= keys.front().Time) return keys.front().Value;
  if (time >= keys.back().Time) return keys.back().Value;
  const std::size_t i = SegmentStart(keys, time);
  const RotationKey& a = keys[i];
  const RotationKey& b = keys[i + 1];
  const float span = b.Time - a.Time;
  if (span <= 0.f) return b.Value;
  return glm::slerp(a.Value, b.Value, (time - a.Time) / span);
}

glm::vec3 AnimationClip::SamplePosition(const BoneTrack& track, float time) {
  const auto& keys = track.Positions;
  if (keys.empty()) return glm::vec3(0.f);
  if (time <= keys.front().Time) return keys.front().Value;
  if (time >= keys.back().Time) return keys.back().Value;
  const std::size_t i = SegmentStart(keys, time);
  const PositionKey& a = keys[i];
  const PositionKey& b = keys[i + 1];
  const float span = b.Time - a.Time;
  if (span <= 0.f) return b.Value;
  return glm::mix(a.Value, b.Value, (time - a.Time) / span);
}

// --- JSON ------------------------------------------------------------------------------------

namespace {

using nlohmann::json;

// Thrown inside the parser with the path of the offending field; caught once at the top.
struct FieldError {
  std::string Field;
  std::string Problem;
};

[[noreturn]] void Fail(std::string field, std::string problem) {
  throw FieldError{std::move(field), std::move(problem)};
}

float ReadNumber(const json& value, const std::string& field) {
  if (!value.is_number()) Fail(field, "must be a number");
  const double d = value.get<double>();
  if (!std::isfinite(d)) Fail(field, "must be finite");
  return static_cast<float>(d);
}

void CheckKeys(const json& object, const std::string& field,
               std::initializer_list<std::string_view> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
    Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown field");
  }
}

std::string Indexed(const std::string& field, std::size_t i) {
  return field + "[" + std::to_string(i) + "]";
}

// [[time, a, b, c], ...] with times inside the clip and never going back.
template <class Key, class Make>
std::vector<Key> ReadKeys(const json& list, const std::string& field, float length, Make make) {
  if (!list.is_array()) Fail(field, "must be an array of [time, x, y, z] keys");
  std::vector<Key> keys;
  keys.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Indexed(field, i);
    const json& key = list[i];
    if (!key.is_array() || key.size() != 4) Fail(at, "must be [time, x, y, z]");
    const float t = ReadNumber(key[0], Indexed(at, 0));
    if (t < 0.f || t > length) Fail(Indexed(at, 0), "time is outside the clip (0.." +
                                                         std::to_string(length) + ")");
    if (!keys.empty() && t < keys.back().Time) Fail(Indexed(at, 0), "times must not go back");
    const glm::vec3 v(ReadNumber(key[1], Indexed(at, 1)), ReadNumber(key[2], Indexed(at, 2)),
                      ReadNumber(key[3], Indexed(at, 3)));
    keys.push_back(make(t, v));
  }
  return keys;
}

void ReadBones(const json& bones, AnimationClip& clip) {
  if (!bones.is_object()) Fail("bones", "must be an object of bone name to tracks");
  for (auto it = bones.begin(); it != bones.end(); ++it) {
    const std::string field = "bones." + it.key();
    if (it.key().empty()) Fail(field, "bone name is empty");
    const json& channels = it.value();
    if (!channels.is_object()) Fail(field, "must be an object with \"rot\" and/or \"pos\"");
    CheckKeys(channels, field, {"rot", "pos"});
    BoneTrack track{it.key(), {}, {}};
    if (auto rot = channels.find("rot"); rot != channels.end())
      track.Rotations = ReadKeys<RotationKey>(*rot, field + ".rot", clip.Length,
                                              [](float t, const glm::vec3& degrees) {
                                                return RotationKey{t, EulerDegrees(degrees)};
                                              });
    if (auto pos = channels.find("pos"); pos != channels.end())
      track.Positions = ReadKeys<PositionKey>(*pos, field + ".pos", clip.Length,
                                              [](float t, const glm::vec3& offset) {
                                                return PositionKey{t, offset};
                                              });
    clip.Tracks.push_back(std::move(track));
  }
}

void ReadEvents(const json& events, AnimationClip& clip) {
  if (!events.is_array()) Fail("events", "must be an array");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string field = Indexed("events", i);
    const json& e = events[i];
    if (!e.is_object()) Fail(field, "must be an object");
    CheckKeys(e, field, {"time", "function", "string", "int", "float"});
    AnimationEvent event;
    auto time = e.find("time");
    if (time == e.end()) Fail(field + ".time", "is missing");
    event.Time = ReadNumber(*time, field + ".time");
    if (event.Time < 0.f || event.Time > clip.Length)
      Fail(field + ".time", "is outside the clip (0.." + std::to_string(clip.Length) + ")");
    auto function = e.find("function");
    if (function == e.end() || !function->is_string() || function->get<std::string>().empty())
      Fail(field + ".function", "must be a non-empty text");
    event.Function = function->get<std::string>();
    if (auto s = e.find("string"); s != e.end()) {
      if (!s->is_string()) Fail(field + ".string", "must be a text");
      event.String = s->get<std::string>();
    }
    if (auto n = e.find("int"); n != e.end()) {
      if (!n->is_number_integer()) Fail(field + ".int", "must be an integer");
      event.Int = n->get<int>();
    }
    if (auto f = e.find("float"); f != e.end()) event.Float = ReadNumber(*f, field + ".float");
    clip.AddEvent(std::move(event));
  }
}

std::string StemOf(std::string_view source) {
  return std::filesystem::path(std::string(source)).stem().string();
}

std::shared_ptr<AnimationClip> ReadClip(const json& root, std::string_view source) {
  if (!root.is_object()) Fail("(top level)", "must be an object");
  CheckKeys(root, "", {"name", "length", "loop", "events", "bones"});
  auto clip = std::make_shared<AnimationClip>();
  clip->Name = StemOf(source);
  if (auto name = root.find("name"); name != root.end()) {
    if (!name->is_string() || name->get<std::string>().empty())
      Fail("name", "must be a non-empty text");
    clip->Name = name->get<std::string>();
  }
  auto length = root.find("length");
  if (length == root.end()) Fail("length", "is missing");
  clip->Length = ReadNumber(*length, "length");
  if (clip->Length <= 0.f) Fail("length", "must be above 0");
  if (auto loop = root.find("loop"); loop != root.end()) {
    if (!loop->is_boolean()) Fail("loop", "must be true or false");
    clip->Loop = loop->get<bool>();
  }
  if (auto events = root.find("events"); events != root.end()) ReadEvents(*events, *clip);
  if (auto bones = root.find("bones"); bones != root.end()) ReadBones(*bones, *clip);
  return clip;
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source,
                                                  Log& log) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    log.Error(Concat("Animation clip ", source, ": not valid JSON (", e.what(), "); clip skipped"));
    return nullptr;
  }
  try {
    return ReadClip(root, source);
  } catch (const FieldError& e) {
    log.Error(Concat("Animation clip ", source, ": field '", e.Field, "' ", e.Problem,
                     "; clip skipped"));
  } catch (const json::exception& e) {
    log.Error(Concat("Animation clip ", source, ": ", e.what(), "; clip skipped"));
  }
  return nullptr;
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::filesystem::path& file, Log& log) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.Error(Concat("Animation clip ", file.string(), ": cannot be read; clip skipped"));
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseAnimationClip(text.str(), file.string(), log);
}

// --- Library ---------------------------------------------------------------------------------

int AnimationClipLibrary::LoadDirectory(const std::filesystem::path& directory, Log& log) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (error) {
    log.Error(Concat("Animation clips: cannot read directory ", directory.string(), " (",
                     error.message(), ")"));
    return 0;
  }
  std::sort(files.begin(), files.end());
  int added = 0;
  for (const auto& file : files) {
    auto clip = LoadAnimationClip(file, log);
    if (!clip) continue;
    if (Find(clip->Name)) {
      log.Error(Concat("Animation clip ", file.string(), ": field 'name' \"", clip->Name,
                       "\" is already used by another clip; clip skipped"));
      continue;
    }
    clips.push_back(std::move(clip));
    ++added;
  }
  return added;
}

void AnimationClipLibrary::Add(std::shared_ptr<AnimationClip> clip) {
  if (!clip) return;
  for (auto& existing : clips) {
    if (existing->Name != clip->Name) continue;
    existing = std::move(clip);
    return;
  }
  clips.push_back(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationClipLibrary::Find(std::string_view name) const {
  for (const auto& clip : clips)
    if (clip->Name == name) return clip;
  return nullptr;
}

}  // namespace sj
