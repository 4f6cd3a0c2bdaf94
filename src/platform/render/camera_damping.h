// How the camera rig closes a gap over time: an exponential approach measured in seconds, so a
// following or framing camera settles in the same time at any frame rate. The virtual camera and
// its framing use it.
#pragma once

#include <glm/vec3.hpp>

namespace sj {

// Damping follows the usual rig rule: `seconds` is about the time to close 99% of a gap, the
// same at any frame rate; 0 (or a snap) closes it at once.
float DampFactor(float seconds, float deltaTime);

// The share of `gap` to close this frame, axis by axis; all of it on a snap.
glm::vec3 Damp(const glm::vec3& gap, const glm::vec3& seconds, float deltaTime, bool snap);

}  // namespace sj
