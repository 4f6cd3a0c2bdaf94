// A keyframed animation clip: per-bone rotation and position tracks relative to the bone's rest
// pose, named events at clip times, a length and a loop flag. Clips are immutable data shared by
// every animator that plays them; the animator controller refers to them and the content layer
// loads them from JSON files under assets/animations/.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sj {

class Log;

struct RotationKey {
  float Time = 0.f;
  glm::quat Value{1.f, 0.f, 0.f, 0.f};
};

struct PositionKey {
  float Time = 0.f;
  glm::vec3 Value{0.f};
};

// One bone's keys. Rotations multiply the rest rotation (rest * key); positions add to the rest
// position. An empty list leaves that channel at rest. Keys are sorted by time.
struct BoneTrack {
  std::string Bone;
  std::vector<RotationKey> Rotations;
  std::vector<PositionKey> Positions;
};

// A named call at a clip time, delivered to the animated body's receivers (see animator.h).
struct AnimationEvent {
  float Time = 0.f;
  std::string Function;
  std::string String;
  int Int = 0;
  float Float = 0.f;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop)
      : Name(std::move(name)), Length(length), Loop(loop) {}

  std::string Name;
  float Length = 1.f;  // seconds; always > 0 for a loaded clip
  bool Loop = false;
  std::vector<BoneTrack> Tracks;   // one per bone, in file order
  std::vector<AnimationEvent> Events;  // sorted by time

  // Builders for clips made in code; keep keys and events sorted.
  BoneTrack& TrackFor(std::string_view bone);
  AnimationClip& AddRotationKey(std::string_view bone, float time, const glm::quat& value);
  // Euler degrees in the engine's order (z, then x, then y), like EulerDegrees().
  AnimationClip& AddRotationKeyDegrees(std::string_view bone, float time, const glm::vec3& degrees);
  AnimationClip& AddPositionKey(std::string_view bone, float time, const glm::vec3& value);
  AnimationClip& AddEvent(AnimationEvent event);

  // The track of a bone, or null.
  const BoneTrack* FindTrack(std::string_view bone) const;

  // Keys are clamped at both ends: a looping clip should end on the pose it starts with.
  static glm::quat SampleRotation(const BoneTrack& track, float time);
  static glm::vec3 SamplePosition(const BoneTrack& track, float time);
};

// Reads one clip from JSON text. Every bad field (a wrong type, a value outside its range in
// assets/animations/README.md, an unknown key) logs "<source>: <path>: <problem>; clip skipped"
// and the result is null, so the caller skips the clip. A missing "name" takes the file stem.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source,
                                                  Log& log);
// Reads one clip file; an unreadable file is logged and gives null.
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::filesystem::path& file, Log& log);

// The clips of a game by name.
class AnimationClipLibrary {
 public:
  // Loads every *.json file of the directory in name order; bad files are logged and skipped, a
  // second clip with a name already present is refused, and so is a link that leads out of the
  // directory. Returns how many clips were added.
  int LoadDirectory(const std::filesystem::path& directory, Log& log);
  // Adds or replaces a clip by its name.
  void Add(std::shared_ptr<AnimationClip> clip);
  // The clip of that name, or null.
  std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
  const std::vector<std::shared_ptr<AnimationClip>>& Clips() const { return clips; }
  std::size_t Size() const { return clips.size(); }

 private:
  std::vector<std::shared_ptr<AnimationClip>> clips;
};

}  // namespace sj
