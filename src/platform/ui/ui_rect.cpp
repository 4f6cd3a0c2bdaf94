/*
 * Converts between two descriptions of a rectangle, pivot position with size delta and corner
 * offsets from the anchors, and turns canvas or screen points back into values a rect can store.
 * The point conversions read the nearest ancestor rect's layout and visual mapping from the last
 * canvas pass; without a current canvas they leave the position as it is.
 */
#include "platform/ui/ui_rect.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_scene_state.h"

namespace sj {

glm::vec2 AlignmentFactor(UiAlignment alignment) {
  const int index = static_cast<int>(alignment);
  // The enum runs row by row from the top, so the row is flipped for y up: MiddleRight is 5,
  // column 2 and row 1, which gives (1, 0.5).
  const float x = static_cast<float>(index % 3) * 0.5f;
  const float y = 1.f - static_cast<float>(index / 3) * 0.5f;
  return {x, y};
}

void UiRect::Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position,
                   const glm::vec2& pivot) {
  AnchorMin = AnchorMax = anchor;
  Pivot = pivot;
  SizeDelta = size;
  AnchoredPosition = position;
}

void UiRect::Stretch(const glm::vec4& insets) {
  AnchorMin = {0.f, 0.f};
  AnchorMax = {1.f, 1.f};
  SetOffsetMin({insets.x, insets.y});
  SetOffsetMax({-insets.z, -insets.w});
}

glm::vec2 UiRect::OffsetMin() const { return AnchoredPosition - SizeDelta * Pivot; }
glm::vec2 UiRect::OffsetMax() const { return AnchoredPosition + SizeDelta * (1.f - Pivot); }

void UiRect::SetOffsetMin(const glm::vec2& offset) {
  // The opposite corner is read before anything is written, so it stays put. With size 100, pivot
  // 0.5 and position 0, an offset of -20 gives size 70 and position 15, and the max offset is
  // still 50.
  const glm::vec2 max = OffsetMax();
  SizeDelta = max - offset;
  AnchoredPosition = offset + SizeDelta * Pivot;
}

void UiRect::SetOffsetMax(const glm::vec2& offset) {
  const glm::vec2 min = OffsetMin();
  SizeDelta = offset - min;
  AnchoredPosition = min + SizeDelta * Pivot;
}

UiCanvas* UiRect::Canvas() const {
  UiCanvas* c = canvas.Get();
  // A stamp that differs from the canvas's current one means its latest walk did not reach this
  // rect.
  return c && c->WalkStamp() == canvasStamp ? c : nullptr;
}

namespace {

const UiRect* ParentRect(const UiRect& rect) {
  for (Transform* t = rect.GetTransform().Parent(); t; t = t->Parent())
    if (const UiRect* parent = t->Object().GetComponent<UiRect>()) return parent;
  return nullptr;
}

}  // namespace

glm::vec3 UiRect::LocalPositionForCanvasPoint(const glm::vec2& canvasPoint) const {
  const glm::vec3 current = GetTransform().LocalPosition();
  const UiRect* parent = ParentRect(*this);
  if (!parent || !Canvas()) return current;
  // Undoing the parent's mapping gives layout point plus local position; subtracting the pivot's
  // layout point leaves the local part.
  const glm::vec2 local = (canvasPoint - parent->visualOffset) / parent->visualScale - layoutRect.At(Pivot);
  return {local.x, local.y, current.z};
}

void UiRect::PlaceAtScreenPoint(const glm::vec2& screen) {
  UiCanvas* c = Canvas();
  if (!c) return;
  const UiRect* parent = ParentRect(*this);
  if (!parent || &c->Root() == this) return;
  // Undo the parent's visual mapping, then solve the pivot's position for AnchoredPosition.
  const glm::vec2 canvasPoint = c->ScreenToCanvasPoint(screen);
  const glm::vec2 layoutPoint = (canvasPoint - parent->visualOffset) / parent->visualScale;
  const UiBounds& p = parent->layoutRect;
  const glm::vec2 anchorMin = p.At(AnchorMin);
  const glm::vec2 anchorMax = p.At(AnchorMax);
  // With anchors at 50 and 150 and pivot 0.5 the reference is 100, so a layout point of 130 stores
  // 30.
  const glm::vec2 reference = anchorMin + (anchorMax - anchorMin) * Pivot;
  AnchoredPosition = layoutPoint - reference;
}

void UiRect::OnEnabled() { ++UiState(GetScene()).StructureVersion; }
void UiRect::OnDisabled() { ++UiState(GetScene()).StructureVersion; }

UiRect& EnsureUiRect(SceneObject& object) {
  if (UiRect* rect = object.GetComponent<UiRect>()) return *rect;
  return object.AddComponent<UiRect>();
}

}  // namespace sj
