/*
 * Converts between PNG files and bottom-up RGBA pixels through stb, turning the rows over in both
 * directions.
 */
#include "platform/render/image.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace sj {

glm::u8vec4 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return {0, 0, 0, 0};
  // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Existing bytes keep their offsets, so a new width does not preserve the picture.
void Image::Resize(int width, int height) {
  Width = width;
  Height = height;
  Pixels.resize(static_cast<std::size_t>(width) * height * 4);
}

bool ReadPng(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // PNG rows are stored top-down; ours run bottom-up.
  stbi_set_flip_vertically_on_load_thread(1);
  // The final 4 makes stb return RGBA whatever the file holds, which matches the size Resize
  // allocates.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  // Reset before the failure check, so later loads on this thread are not flipped on either path.
  stbi_set_flip_vertically_on_load_thread(0);
  if (!data) {
    const char* reason = stbi_failure_reason();
    error = "cannot read image '" + path + "': " + (reason ? reason : "unknown error");
    return false;
  }
  out.Resize(w, h);
  std::memcpy(out.Pixels.data(), data, out.Pixels.size());
  stbi_image_free(data);
  return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  // The buffer must match the dimensions, or stb would read outside it.
  if (image.Empty() ||
      image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) {
    error = "cannot write image '" + path + "': the image is empty";
    return false;
  }
  const int stride = image.Width * 4;
  // Hand stb the last row first with a negative stride, so the file comes out top-down.
  const std::uint8_t* last = image.Pixels.data() + static_cast<std::size_t>(image.Height - 1) * stride;
  if (!stbi_write_png(path.c_str(), image.Width, image.Height, 4, last, -stride)) {
    error = "cannot write image '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace sj
