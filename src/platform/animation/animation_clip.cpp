/*
 * Builds, samples and loads keyframed clips. Loading runs from a folder to each file to its JSON
 * text, where one reader gathers the problems of every field and a single failure drops the whole
 * clip. The length is read before events and bones, because their times are checked against it.
 * Code-made clips use the Add functions, which insert in time order; sampling relies on that order
 * for its binary search. The library keeps clips in a flat list and looks them up by name.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace sj {

// --- Clip ------------------------------------------------------------------------------------

BoneTrack& AnimationClip::TrackFor(std::string_view bone) {
  // A linear scan keeps Tracks in the order bones were first named, with one track per bone.
  for (auto& track : Tracks)
    if (track.Bone == bone) return track;
  // Growing the list can move it, so a reference returned earlier by TrackFor must not be kept
  // across a call that names a new bone.
  Tracks.push_back(BoneTrack{std::string(bone), {}, {}});
  return Tracks.back();
}

// The key goes after any key of equal time, so keys added at 0, 1 and again 1 stay in the order
// they were added and the list needs no sort afterwards.
AnimationClip& AnimationClip::AddRotationKey(std::string_view bone, float time,
                                             const glm::quat& value) {
  auto& keys = TrackFor(bone).Rotations;
  auto at = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const RotationKey& k) { return t < k.Time; });
  // Slerp expects unit quaternions, so the value is normalized once here rather than at each
  // sample.
  keys.insert(at, RotationKey{time, glm::normalize(value)});
  return *this;
}

AnimationClip& AnimationClip::AddRotationKeyDegrees(std::string_view bone, float time,
                                                    const glm::vec3& degrees) {
  return AddRotationKey(bone, time, EulerDegrees(degrees));
}

// Inserts by time like AddRotationKey, with equal times in call order. The value is an offset from
// the rest position, so it is stored as given.
AnimationClip& AnimationClip::AddPositionKey(std::string_view bone, float time,
                                             const glm::vec3& value) {
  auto& keys = TrackFor(bone).Positions;
  auto at = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const PositionKey& k) { return t < k.Time; });
  keys.insert(at, PositionKey{time, value});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
  // Events of equal time keep the order in which they were added.
  auto at = std::upper_bound(Events.begin(), Events.end(), event.Time,
                             [](float t, const AnimationEvent& e) { return t < e.Time; });
  Events.insert(at, std::move(event));
  return *this;
}

// The pointer leads into Tracks, so adding a track can invalidate it.
const BoneTrack* AnimationClip::FindTrack(std::string_view bone) const {
  for (const auto& track : Tracks)
    if (track.Bone == bone) return &track;
  return nullptr;
}

namespace {

// Index of the last key at or before time (keys non-empty, time inside the key range).
template <class Key>
std::size_t SegmentStart(const std::vector<Key>& keys, float time) {
  // The search finds the first key later than time and steps back one. With keys at 0, 1, 1, 2 and
  // time 1 it finds index 3 and returns 2, the later of the twins. A time before the first key
  // would wrap below zero, which is why callers handle both ends first.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& k) { return t < k.Time; });
  return static_cast<std::size_t>(after - keys.begin()) - 1;
}

}  // namespace

// Clamps outside the key range and slerps inside it. No keys gives the identity, which leaves the
// rest rotation unchanged when multiplied in.
glm::quat AnimationClip::SampleRotation(const BoneTrack& track, float time) {
  const auto& keys = track.Rotations;
  if (keys.empty()) return glm::quat(1.f, 0.f, 0.f, 0.f);
  // A time that is not a number would slip past both ends and index beyond the keys.
  if (!std::isfinite(time) || time <= keys.front().Time) return keys.front().Value;
  // Besides holding the last pose, this ensures that a key exists after the one SegmentStart
  // returns, so keys[i + 1] below stays in range.
  if (time >= keys.back().Time) return keys.back().Value;
  const std::size_t i = SegmentStart(keys, time);
  const RotationKey& a = keys[i];
  const RotationKey& b = keys[i + 1];
  const float span = b.Time - a.Time;
  // Sorted keys give a.Time <= time < b.Time and so a positive span. Tracks is public and may be
  // filled in another order, so the division is guarded.
  if (span <= 0.f) return b.Value;
  // The factor is the share of the segment already passed: keys at 0.2 and 0.6 sampled at 0.3 give
  // 0.1 / 0.4 = 0.25.
  return glm::slerp(a.Value, b.Value, (time - a.Time) / span);
}

// Same steps as SampleRotation but with a straight-line mix; no keys gives a zero offset, which
// leaves the bone at its rest position.
glm::vec3 AnimationClip::SamplePosition(const BoneTrack& track, float time) {
  const auto& keys = track.Positions;
  if (keys.empty()) return glm::vec3(0.f);
  if (!std::isfinite(time) || time <= keys.front().Time) return keys.front().Value;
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

// Sane values of a clip (assets/animations/README.md says why).
constexpr DataRange<float> LENGTH_RANGE{0.01f, 600.f};
constexpr DataRange<float> ROTATION_RANGE{-3600.f, 3600.f};  // Euler degrees
constexpr DataRange<float> POSITION_RANGE{-100.f, 100.f};    // units from the rest position
constexpr DataRange<int> EVENT_INT_RANGE{-1000000, 1000000};
constexpr DataRange<float> EVENT_FLOAT_RANGE{-1e6f, 1e6f};
constexpr DataLength NAME_LENGTH{1, 100};
constexpr DataLength EVENT_STRING_LENGTH{0, 1000};
constexpr DataLength EVENT_COUNT{0, 1000};
constexpr DataLength KEY_COUNT{0, 10000};
constexpr std::size_t MAX_BONES = 256;

// [[time, x, y, z], ...] with times inside the clip and never going back.
template <class Key, class Make>
std::vector<Key> ReadKeys(const DataField& list, float length, DataRange<float> valueRange,
                          Make make) {
  std::vector<Key> keys;
  if (!list.List(KEY_COUNT)) return keys;
  keys.reserve(list.Value()->Items().size());
  // The lower bound for the next key's time. It rises with each accepted key, so in a clip of
  // length 2 the times 0, 0.5, 0.3 fail at the third, which must lie between 0.5 and 2.
  float earliest = 0.f;
  for (const DataField& key : list.Items()) {
    if (!key.List({4, 4})) continue;
    // All four numbers are read before the check, so one pass reports every bad number of a key.
    const auto t = key[0].Number(DataRange<float>{earliest, length});
    const auto x = key[1].Number(valueRange);
    const auto y = key[2].Number(valueRange);
    const auto z = key[3].Number(valueRange);
    if (!t || !x || !y || !z) continue;
    earliest = *t;
    keys.push_back(make(*t, glm::vec3(*x, *y, *z)));
  }
  return keys;
}

// Needs clip.Length to be set already, since key times are checked against it. Too many bones is
// reported once and no bone is read.
void ReadBones(const DataField& bones, AnimationClip& clip) {
  if (!bones.Object()) return;
  if (bones.Value()->Members().size() > MAX_BONES)
    return bones.Error(Concat("expected at most ", MAX_BONES, " bones, got ",
                              bones.Value()->Members().size()));
  for (const DataField& channels : bones.Members()) {
    // Reading goes on after this error so that other problems in the same entry are reported too.
    if (channels.Key().empty()) channels.Error("bone name is empty");
    if (!channels.Object()) continue;
    channels.KnownKeys({"rot", "pos"}, UnknownKeys::Refuse);
    BoneTrack track{channels.Key(), {}, {}};
    if (const DataField rot = channels["rot"]; rot.Present())
      track.Rotations = ReadKeys<RotationKey>(rot, clip.Length, ROTATION_RANGE,
                                              [](float t, const glm::vec3& degrees) {
                                                return RotationKey{t, EulerDegrees(degrees)};
                                              });
    if (const DataField pos = channels["pos"]; pos.Present())
      track.Positions = ReadKeys<PositionKey>(pos, clip.Length, POSITION_RANGE,
                                              [](float t, const glm::vec3& offset) {
                                                return PositionKey{t, offset};
                                              });
    clip.Tracks.push_back(std::move(track));
  }
}

// Events may stand in the file in any order, because AddEvent sorts them in. Like ReadBones, this
// needs clip.Length first.
void ReadEvents(const DataField& events, AnimationClip& clip) {
  if (!events.List(EVENT_COUNT)) return;
  for (const DataField& e : events.Items()) {
    if (!e.Object()) continue;
    e.KnownKeys({"time", "function", "string", "int", "float"}, UnknownKeys::Refuse);
    const auto time = e["time"].Number(DataRange<float>{0.f, clip.Length});
    const auto function = e["function"].Text(NAME_LENGTH);
    // The three arguments are optional and fall back to empty text, 0 and 0. Their results are
    // still tested below, since a value that is present but wrong yields nothing.
    const auto text = e["string"].TextOr({}, EVENT_STRING_LENGTH);
    const auto whole = e["int"].NumberOr(0, EVENT_INT_RANGE);
    const auto real = e["float"].NumberOr(0.f, EVENT_FLOAT_RANGE);
    if (!time || !function || !text || !whole || !real) continue;
    clip.AddEvent(AnimationEvent{*time, *function, *text, *whole, *real});
  }
}

// For example "clips/jab.json" gives "jab".
std::string StemOf(std::string_view source) {
  return std::filesystem::path(std::string(source)).stem().string();
}

void ReadClip(const DataField& root, std::string_view source, AnimationClip& clip) {
  if (!root.Object()) return;
  root.KnownKeys({"name", "length", "loop", "events", "bones"}, UnknownKeys::Refuse);
  // Name and loop are read before the length check, so their problems are reported even when the
  // length is bad.
  if (auto name = root["name"].TextOr(StemOf(source), NAME_LENGTH)) clip.Name = std::move(*name);
  if (auto loop = root["loop"].BoolOr(false)) clip.Loop = *loop;
  const auto length = root["length"].Number(LENGTH_RANGE);
  // Key and event times are checked against the length; without one they cannot be.
  if (!length) return;
  clip.Length = *length;
  if (const DataField events = root["events"]; events.Present()) ReadEvents(events, clip);
  if (const DataField bones = root["bones"]; bones.Present()) ReadBones(bones, clip);
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source,
                                                  Log& log) {
  DataReader reader(std::string(source), "clip skipped");
  auto clip = std::make_shared<AnimationClip>();
  if (reader.Parse(text)) ReadClip(reader.Root(), source, *clip);
  // Logging comes before the failure test, so the messages are written even when the half-filled
  // clip is thrown away.
  reader.LogTo(log);
  if (reader.Failed()) return nullptr;
  return clip;
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::filesystem::path& file, Log& log) {
  std::string problem;
  const auto text = ReadDataFile(file, problem);
  if (!text) {
    log.Error(Concat(DataFileName(file), ": ", problem, "; clip skipped"));
    return nullptr;
  }
  return ParseAnimationClip(*text, DataFileName(file), log);
}

// --- Library ---------------------------------------------------------------------------------

int AnimationClipLibrary::LoadDirectory(const std::filesystem::path& directory, Log& log) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<fs::path> files;
  // The error-code forms throughout: a folder that changes while it is read is a log line.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    // An entry whose status cannot be read is passed over; its error is kept apart from the one
    // that ends the scan.
    std::error_code status;
    if (it->is_regular_file(status) && it->path().extension() == ".json")
      files.push_back(it->path());
  }
  // A scan that breaks off loads nothing, not even the files found so far; clips already in the
  // library stay.
  if (error) {
    log.Error(Concat(DataFileName(directory), ": cannot read directory (", error.message(), ")"));
    return 0;
  }
  // Directory order is unspecified. Sorting makes it predictable which of two files with the same
  // clip name is kept: the first.
  std::sort(files.begin(), files.end());
  int added = 0;
  for (const auto& file : files) {
    std::string problem;
    if (!ResolveDataPath(directory, file.filename().string(), problem)) {
      log.Error(Concat(DataFileName(file), ": ", problem, "; clip skipped"));
      continue;
    }
    auto clip = LoadAnimationClip(file, log);
    if (!clip) continue;
    // The comparison uses the name inside the clip, not the file name, and also covers clips that
    // were in the library before this call.
    if (Find(clip->Name)) {
      log.Error(Concat(DataFileName(file), ": name: \"", clip->Name,
                       "\" is already used by another clip; clip skipped"));
      continue;
    }
    clips.push_back(std::move(clip));
    ++added;
  }
  return added;
}

// Unlike LoadDirectory, the newcomer wins here and takes the old clip's place in the list. Holders
// of the old shared pointer keep the old clip.
void AnimationClipLibrary::Add(std::shared_ptr<AnimationClip> clip) {
  // Null is kept out of the list, so the loops here and in Find can dereference each entry
  // unchecked.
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
