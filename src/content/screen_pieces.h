// The building blocks every screen is laid out with: a rectangle placed in its parent, a box and a
// circle drawn from the canvas's shapes. The screens' builders share them.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sj {

class Component;
class Scene;
class Transform;
class UiImage;
class UiRect;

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

}  // namespace sj
