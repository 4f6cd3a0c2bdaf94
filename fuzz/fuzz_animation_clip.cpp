// Animation clips from arbitrary bytes: never a crash, and an accepted clip samples to finite
// poses at any time, including times outside the clip and times that are not numbers.
#include <cstddef>
#include <cstdint>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "fuzz_support.h"
#include "platform/animation/animation_clip.h"

int FuzzAnimationClip(const std::uint8_t* data, std::size_t size) {
  using namespace sj::fuzz;
  const auto clip = sj::ParseAnimationClip(Text(data, size), "fuzz.json", QuietLog());
  if (!clip) return 0;
  Check(Finite(clip->Length) && clip->Length > 0.f, "a clip length that is not a positive number");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const sj::BoneTrack& track : clip->Tracks) {
    for (float t : {-1.f, 0.f, 0.37f * clip->Length, clip->Length, 2.f * clip->Length, nan}) {
      const glm::quat r = sj::AnimationClip::SampleRotation(track, t);
      const glm::vec3 p = sj::AnimationClip::SamplePosition(track, t);
      Check(Finite(r.w) && Finite(r.x) && Finite(r.y) && Finite(r.z), "a rotation not finite");
      Check(Finite(p.x) && Finite(p.y) && Finite(p.z), "a position not finite");
    }
  }
  for (const sj::AnimationEvent& e : clip->Events)
    Check(Finite(e.Time) && e.Time >= 0.f && e.Time <= clip->Length, "an event outside its clip");
  return 0;
}
