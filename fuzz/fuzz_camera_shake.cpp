// Camera shake profiles from arbitrary bytes: never a crash, and the profile's shake is finite
// at every moment and over after a bounded time.
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "fuzz_support.h"
#include "platform/render/camera_shake_signal.h"

int FuzzCameraShake(const std::uint8_t* data, std::size_t size) {
  using namespace sj::fuzz;
  const std::string text(Text(data, size));
  const sj::CameraShakeSignal signal = sj::ParseCameraShakeSignal(text, "fuzz.json", QuietLog());
  Check(Finite(signal.Duration()) && signal.Duration() >= 0.f && signal.Duration() <= 60.f,
        "a shake that never ends");
  for (float t : {0.f, 0.05f, 0.5f * signal.Duration(), signal.Duration(), signal.Duration() + 1.f}) {
    glm::vec3 position(0.f), rotation(0.f);
    signal.Sample(t, 1.f, 7u, position, rotation);
    for (int axis = 0; axis < 3; ++axis)
      Check(Finite(position[axis]) && Finite(rotation[axis]), "a shake offset that is not finite");
  }
  return 0;
}
