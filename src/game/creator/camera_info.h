// CameraInfo: the follow camera's placement as the creator stores it, as JSON text in the
// preference store ({"CameraOffset": {"x": 0, "y": 1, "z": 0}, "CameraRotation": {...},
// "CameraFOV": 52, "CameraDistance": 10.5}).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace sj {

class Log;

struct CameraInfo {
  glm::vec3 CameraOffset{0.f};    // added to the followed body's position where the camera aims
  glm::vec3 CameraRotation{0.f};  // Euler angles in degrees, under the camera's pivot
  float CameraFOV = 60.f;         // vertical, degrees
  float CameraDistance = 10.f;    // from the followed body
  bool operator==(const CameraInfo&) const = default;
};

// Sane values of a stored record; anything outside is a damaged record.
inline constexpr float CAMERA_OFFSET_LIMIT = 100.f;
inline constexpr float CAMERA_ANGLE_LIMIT = 720.f;
inline constexpr float CAMERA_FOV_MIN = 1.f, CAMERA_FOV_MAX = 179.f;
inline constexpr float CAMERA_DISTANCE_MIN = 0.1f, CAMERA_DISTANCE_MAX = 1000.f;

std::string CameraInfoToJson(const CameraInfo& info);
// The record in `text`, or nothing (each fault one log line naming `source` and the field) when
// it is not such a record.
std::optional<CameraInfo> CameraInfoFromJson(std::string_view text, std::string source, Log& log);

}  // namespace sj
