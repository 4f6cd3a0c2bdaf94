// Textures (RGBA pixels kept on the CPU, uploaded by the renderer when changed) and sprites (a
// rectangle of a texture shown as a quad). Materials, sprite renderers, skins and the image-to-
// objects generator use them. Pixel rows run bottom-up: (0, 0) is the bottom-left pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gpu_resource.h"

namespace sj {

class Log;
struct Image;

using Color32 = glm::u8vec4;  // red, green, blue, alpha bytes

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  Texture(int width, int height, Color32 fill = {255, 255, 255, 255});
  explicit Texture(const Image& image);

  static std::shared_ptr<Texture> Create(int width, int height,
                                         Color32 fill = {255, 255, 255, 255});
  // Reads a PNG; a missing or broken file logs a line naming it and gives a 1x1 white texture
  // (IsFallback() true), so a lost asset never stops the game.
  static std::shared_ptr<Texture> Load(const std::string& path, Log& log);

  int Width() const { return width; }
  int Height() const { return height; }
  bool IsFallback() const { return fallback; }

  // Reads outside the texture clamp to its edge; writes outside it are ignored.
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);
  // Every pixel, row by row from the bottom row up, each row from left to right.
  const std::vector<Color32>& GetPixels32() const { return pixels; }
  // The block (x, y, w, h) in the same order; the part outside the texture is left out.
  std::vector<Color32> GetPixels32(int x, int y, int w, int h) const;
  // False (nothing changes) when the count is not Width * Height.
  bool SetPixels32(const std::vector<Color32>& values);
  // Pixel writes reach the GPU on the next draw after Apply.
  void Apply() { ++version; }

  std::string Name;
  FilterMode Filter = FilterMode::Bilinear;
  WrapMode Wrap = WrapMode::Clamp;

  // Engine side.
  std::uint64_t Version() const { return version; }
  GpuSlot& Gpu() const { return gpu; }

 private:
  int width;
  int height;
  std::vector<Color32> pixels;
  std::uint64_t version = 1;
  bool fallback = false;
  mutable GpuSlot gpu;
};

// A rectangle of a texture drawn as a quad of Rect size / PixelsPerUnit world units.
struct Sprite {
  std::shared_ptr<Texture> SourceTexture;
  glm::vec4 Rect{0.f};  // x, y, width, height in pixels from the bottom-left
  glm::vec2 Pivot{0.5f};  // 0..1 within the rectangle; the object's origin sits there
  float PixelsPerUnit = 100.f;
  std::string Name;

  // The whole texture when no rectangle is given.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const glm::vec4& rect,
                                        const glm::vec2& pivot = glm::vec2(0.5f),
                                        float pixelsPerUnit = 100.f);
  glm::vec2 WorldSize() const;
  // Texture coordinates of the rectangle's corners: (u0, v0, u1, v1).
  glm::vec4 UVRect() const;
};

}  // namespace sj
