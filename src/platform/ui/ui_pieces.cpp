/*
 * Builds UI objects in layers: Element creates a child object and places its rect, Box adds an
 * image to such an element, Circle reshapes a box, and Label puts text on an element. The
 * overloads that take a component forward to its transform. Each returns a reference to the
 * component it set up, so a caller can go on adjusting it or use it as the parent of the next
 * piece.
 */
#include "platform/ui/ui_pieces.h"

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"

namespace sj {

UiRect& Element(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor,
                glm::vec2 size, glm::vec2 position, glm::vec2 pivot) {
  UiRect& rect = EnsureUiRect(scene.CreateObject(name, &parent));
  rect.Place(anchor, size, position, pivot);
  return rect;
}

UiRect& Element(Scene& scene, Component& parent, const char* name, glm::vec2 anchor,
                glm::vec2 size, glm::vec2 position, glm::vec2 pivot) {
  return Element(scene, parent.GetTransform(), name, anchor, size, position, pivot);
}

UiImage& Box(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
             glm::vec4 color, float radius, glm::vec2 position) {
  UiImage& image =
      Element(scene, parent, name, anchor, size, position).Object().AddComponent<UiImage>();
  image.Color = color;
  image.CornerRadius = radius;
  // Raycasts skip this image and can reach what lies beneath it. A caller that wants a box to be
  // pressed has to turn this back on.
  image.RaycastTarget = false;
  return image;
}

UiImage& Box(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
             glm::vec4 color, float radius, glm::vec2 position) {
  return Box(scene, parent.GetTransform(), name, anchor, size, color, radius, position);
}

UiImage& Circle(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, float size,
                glm::vec4 color, glm::vec2 position, float ring) {
  UiImage& image = Box(scene, parent, name, anchor, {size, size}, color, 0.f, position);
  image.Shape = UiImageShape::Ellipse;
  image.RingThickness = ring;
  return image;
}

UiText& Label(Scene& scene, Component& parent, const char* name, std::string_view text, float size,
              glm::vec4 color, glm::vec2 anchor, glm::vec2 box, glm::vec2 position) {
  UiRect& rect = Element(scene, parent, name, anchor, box, position);
  // A zero box means fill: Stretch overwrites the anchors, size and position placed just before,
  // so the anchor and position arguments have no effect in that case.
  if (box == glm::vec2(0.f)) rect.Stretch();
  UiText& label = rect.Object().AddComponent<UiText>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetBold(true);
  label.Color = color;
  return label;
}

}  // namespace sj
