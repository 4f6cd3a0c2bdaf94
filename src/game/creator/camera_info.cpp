/*
 * Turns a camera placement into JSON text and back. Writing takes the record as it is, without
 * range checks. Reading accepts only a complete record with its numbers in range, so the caller
 * gets a full placement or nothing. The key names have to match between the two directions, or a
 * written record would not load.
 */
#include "game/creator/camera_info.h"

#include "platform/core/data_reader.h"
#include "platform/core/data_value.h"

namespace sj {

namespace {

DataValue Vector(const glm::vec3& v) {
  DataValue object = DataValue::Object();
  object.Set("x", DataValue::Number(v.x));
  object.Set("y", DataValue::Number(v.y));
  object.Set("z", DataValue::Number(v.z));
  return object;
}

std::optional<glm::vec3> ReadVector(const DataField& field, float limit) {
  if (!field.Object()) return std::nullopt;
  field.KnownKeys({"x", "y", "z"});
  const DataRange<float> range{-limit, limit};
  const std::optional<float> x = field["x"].Number(range), y = field["y"].Number(range),
                             z = field["z"].Number(range);
  // Tested after all three reads, so a bad x does not keep y and z from being checked; one bad
  // axis discards the whole vector.
  if (!x || !y || !z) return std::nullopt;
  return glm::vec3(*x, *y, *z);
}

}  // namespace

std::string CameraInfoToJson(const CameraInfo& info) {
  DataValue root = DataValue::Object();
  root.Set("CameraOffset", Vector(info.CameraOffset));
  root.Set("CameraRotation", Vector(info.CameraRotation));
  root.Set("CameraFOV", DataValue::Number(info.CameraFOV));
  root.Set("CameraDistance", DataValue::Number(info.CameraDistance));
  return WriteDataText(root);
}

std::optional<CameraInfo> CameraInfoFromJson(std::string_view text, std::string source, Log& log) {
  DataReader reader(std::move(source), "stored camera placement not used");
  std::optional<CameraInfo> result;
  if (reader.Parse(text) && reader.Root().Object()) {
    DataField root = reader.Root();
    root.KnownKeys({"CameraOffset", "CameraRotation", "CameraFOV", "CameraDistance"});
    const auto offset = ReadVector(root["CameraOffset"], CAMERA_OFFSET_LIMIT);
    const auto rotation = ReadVector(root["CameraRotation"], CAMERA_ANGLE_LIMIT);
    const auto fov = root["CameraFOV"].Number(DataRange<float>{CAMERA_FOV_MIN, CAMERA_FOV_MAX});
    const auto distance =
        root["CameraDistance"].Number(DataRange<float>{CAMERA_DISTANCE_MIN, CAMERA_DISTANCE_MAX});
    // The reader's own failure state counts too, besides the four values being present.
    if (offset && rotation && fov && distance && !reader.Failed())
      result = CameraInfo{*offset, *rotation, *fov, *distance};
  }
  // Reached on success and failure alike, once the checks are over.
  reader.LogTo(log);
  return result;
}

}  // namespace sj
