// The building blocks every screen is laid out with: a rectangle placed in its parent, a box and a
// circle drawn from the canvas's shapes, a bold label. The game's screens and our ad screens share
// them.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sj {

class Component;
class Scene;
class Transform;
class UiImage;
class UiRect;
class UiText;

// A new child rectangle of `size` at `anchor` of its parent, moved by `position`.
UiRect& Element(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor,
                glm::vec2 size, glm::vec2 position = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f});
UiRect& Element(Scene& scene, Component& parent, const char* name, glm::vec2 anchor,
                glm::vec2 size, glm::vec2 position = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f});

// A filled (rounded) box that takes no presses.
UiImage& Box(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
             glm::vec4 color, float radius = 0.f, glm::vec2 position = {0, 0});
UiImage& Box(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
             glm::vec4 color, float radius = 0.f, glm::vec2 position = {0, 0});

// A disc, or a ring of `ring` thickness.
UiImage& Circle(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, float size,
                glm::vec4 color, glm::vec2 position = {0, 0}, float ring = 0.f);

// A bold text filling its parent, or a box of `box` at `anchor` when a size is given.
UiText& Label(Scene& scene, Component& parent, const char* name, std::string_view text, float size,
              glm::vec4 color, glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 box = {0, 0},
              glm::vec2 position = {0, 0});

}  // namespace sj
