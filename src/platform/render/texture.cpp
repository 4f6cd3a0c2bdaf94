/*
 * Holds texture pixels in one row-major array and describes sprites as pixel rectangles over it.
 * Pixels arrive as a fill colour, from a decoded image or through the setters, and y * width + x
 * finds one of them. The setters leave the version alone, so a caller finishes a batch of writes
 * with Apply. Sprites share ownership of their texture and derive world size and texture
 * coordinates from Rect when asked.
 */
#include "platform/render/texture.h"

#include <algorithm>

#include "platform/render/image.h"
#include "platform/core/log.h"

namespace sj {

// The pixel count uses the members, not the arguments, so a 0 by 5 request becomes 1 by 5 with
// five pixels. This relies on width and height being declared before pixels.
Texture::Texture(int w, int h, Color32 fill)
    : width(std::max(w, 1)), height(std::max(h, 1)),
      pixels(static_cast<std::size_t>(width) * height, fill) {}

Texture::Texture(const Image& image) : Texture(image.Width, image.Height) {
  if (image.Empty()) return;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &image.Pixels[i * 4];
    pixels[i] = {p[0], p[1], p[2], p[3]};
  }
}

std::shared_ptr<Texture> Texture::Create(int w, int h, Color32 fill) {
  return std::make_shared<Texture>(w, h, fill);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, Log& log) {
  Image image;
  std::string error;
  if (!ReadPng(path, image, error)) {
    log.Warning(error + "; using a white texture instead");
    auto white = std::make_shared<Texture>(1, 1);
    white->fallback = true;
    white->Name = path;
    return white;
  }
  auto texture = std::make_shared<Texture>(image);
  texture->Name = path;
  return texture;
}

Color32 Texture::GetPixel32(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return pixels[static_cast<std::size_t>(y) * width + x];
}

void Texture::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<std::size_t>(y) * width + x] = color;
}

// Clips the block to the texture first, so the result can hold fewer than w * h pixels: x = -2
// with w = 5 yields columns 0 to 2. A block wholly outside gives an empty vector.
std::vector<Color32> Texture::GetPixels32(int x, int y, int w, int h) const {
  std::vector<Color32> out;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
  if (x1 <= x0 || y1 <= y0) return out;
  out.reserve(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) out.push_back(pixels[static_cast<std::size_t>(row) * width + col]);
  return out;
}

bool Texture::SetPixels32(const std::vector<Color32>& values) {
  if (values.size() != pixels.size()) return false;
  pixels = values;
  return true;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  glm::vec4 rect(0.f);
  // The size has to be read here, before the texture pointer is moved into the other overload.
  if (texture) rect = {0.f, 0.f, static_cast<float>(texture->Width()),
                       static_cast<float>(texture->Height())};
  return Create(std::move(texture), rect);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const glm::vec4& rect,
                                       const glm::vec2& pivot, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->SourceTexture = std::move(texture);
  sprite->Rect = rect;
  sprite->Pivot = pivot;
  sprite->PixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
  if (sprite->SourceTexture) sprite->Name = sprite->SourceTexture->Name;
  return sprite;
}

glm::vec2 Sprite::WorldSize() const { return glm::vec2(Rect.z, Rect.w) / PixelsPerUnit; }

// A rectangle (32, 0, 32, 64) on a 128 by 64 texture gives (0.25, 0, 0.5, 1). The divisors are at
// least 1 because the texture constructor clamps its sides.
glm::vec4 Sprite::UVRect() const {
  if (!SourceTexture) return {0.f, 0.f, 1.f, 1.f};
  const float w = static_cast<float>(SourceTexture->Width());
  const float h = static_cast<float>(SourceTexture->Height());
  return {Rect.x / w, Rect.y / h, (Rect.x + Rect.z) / w, (Rect.y + Rect.w) / h};
}

}  // namespace sj
