// RGBA images with 8 bits per channel, read from and written to PNG files. Textures load through
// it, the window's screenshots are saved with it, and tests read screenshots back with it.
// Rows run bottom-up (row 0 is the bottom row), as in GL and in texture coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace sj {

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // RGBA, Width * Height * 4 bytes, bottom row first

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // The pixel at (x, y) from the bottom-left; (0,0,0,0) outside the image.
  glm::u8vec4 At(int x, int y) const;
  void Resize(int width, int height);
};

// False with a reason naming the file when it cannot be read or decoded.
bool ReadPng(const std::string& path, Image& out, std::string& error);
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace sj
