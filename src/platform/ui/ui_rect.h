// Rectangle layout of a user-interface element: anchors in the parent's rectangle, a pivot, a
// size delta and an anchored position. Every widget of the canvas sits on a UiRect; the canvas
// computes its rectangle in canvas units and in screen pixels for hit-testing and drawing.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace sj {

class UiCanvas;
class UiGraphic;
class CanvasGroup;
class UiLayoutGroup;
class ContentSizeFitter;
class UiLayoutElement;

// An axis-aligned box; y grows upward (canvas units or pixels, bottom-left origin).
struct UiBounds {
  glm::vec2 Min{0.f};
  glm::vec2 Max{0.f};

  glm::vec2 Size() const { return Max - Min; }
  float Width() const { return Max.x - Min.x; }
  float Height() const { return Max.y - Min.y; }
  glm::vec2 Center() const { return (Min + Max) * 0.5f; }
  // Point at a normalised position (0,0 bottom-left, 1,1 top-right).
  glm::vec2 At(const glm::vec2& normalised) const { return Min + Size() * normalised; }
  // Half-open on the max side, so neighbouring rectangles never both contain a point.
  bool Contains(const glm::vec2& p) const {
    return p.x >= Min.x && p.y >= Min.y && p.x < Max.x && p.y < Max.y;
  }
  bool operator==(const UiBounds&) const = default;
};

// Where content sits inside a rectangle, as in a 3 x 3 grid.
enum class UiAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0, 0.5 or 1 along x (left to right) and y (bottom to top) for an alignment.
glm::vec2 AlignmentFactor(UiAlignment alignment);

class UiRect : public Component {
 public:
  // Fractions of the parent's rectangle that the corners are anchored to (0,0 = bottom-left).
  glm::vec2 AnchorMin{0.5f};
  glm::vec2 AnchorMax{0.5f};
  // The point the rectangle scales around and that AnchoredPosition places (0..1 of its size).
  glm::vec2 Pivot{0.5f};
  // Size minus the anchors' span: the plain size when both anchors coincide.
  glm::vec2 SizeDelta{100.f};
  // The pivot's offset from the anchor reference point (canvas units).
  glm::vec2 AnchoredPosition{0.f};

  // --- Convenience writers ---------------------------------------------------------------------
  void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    AnchorMin = min;
    AnchorMax = max;
  }
  // Anchors, pivot and position at one point of the parent, with a plain size.
  void Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position = {0, 0},
             const glm::vec2& pivot = {0.5f, 0.5f});
  // Fills the parent minus insets (left, bottom, right, top).
  void Stretch(const glm::vec4& insets = glm::vec4(0.f));
  // Offsets of the lower-left and upper-right corners from their anchors.
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  void SetOffsetMin(const glm::vec2& offset);
  void SetOffsetMax(const glm::vec2& offset);

  // --- Computed by the canvas (UiCanvas::UpdateLayout / RebuildLayout) --------------------------
  // The rectangle from the fields alone, in canvas units from the canvas's lower-left corner.
  const UiBounds& LayoutRect() const { return layoutRect; }
  // The rectangle after the transforms' local positions and scales (tweens, punch scales),
  // in canvas units.
  const UiBounds& CanvasRect() const { return canvasRect; }
  // The drawn and hit-tested rectangle, in screen pixels (bottom-left origin, y up).
  const UiBounds& ScreenRect() const { return screenRect; }
  // Opacity after every canvas group above; 1 outside groups.
  float Alpha() const { return alpha; }
  // False under a non-interactable canvas group.
  bool GroupsAllowInteraction() const { return interactable; }
  // False under a canvas group that lets pointers through.
  bool BlocksRaycasts() const { return blocksRaycasts; }
  // The canvas that laid this rectangle out last frame, or null when it is in none (or hidden).
  UiCanvas* Canvas() const;
  // Pixels per canvas unit at this element (the canvas's scale times the transforms' scales).
  glm::vec2 PixelScale() const { return pixelScale; }

  // Moves the rectangle (through AnchoredPosition) so that its pivot lands on a screen point,
  // using the parent's last layout. Used to put pop-ups over world positions.
  void PlaceAtScreenPoint(const glm::vec2& screen);
  // Where the pivot is drawn, in canvas units (after the transforms).
  glm::vec2 PivotCanvasPoint() const { return layoutRect.At(Pivot) * visualScale + visualOffset; }
  // The transform local position that would draw the pivot at a canvas point: the end value of
  // a local move tween that flies an icon onto another element (coin showers).
  glm::vec3 LocalPositionForCanvasPoint(const glm::vec2& canvasPoint) const;

  // Components on this object that the canvas reads, registered while they are enabled.
  UiGraphic* Graphic() const { return graphic; }
  CanvasGroup* Group() const { return group; }
  UiLayoutGroup* LayoutGroup() const { return layoutGroup; }
  ContentSizeFitter* Fitter() const { return fitter; }
  UiLayoutElement* LayoutElement() const { return layoutElement; }
  // Sizes the content asks for, from the last layout rebuild (canvas units).
  glm::vec2 PreferredSize() const { return preferredSize; }
  glm::vec2 MinSize() const { return minSize; }

  // Visual scale that widgets animate (a pressed button shrinks); multiplies the transform's.
  float FeedbackScale = 1.f;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class UiCanvas;
  friend class UiGraphic;
  friend class CanvasGroup;
  friend class UiLayoutGroup;
  friend class ContentSizeFitter;
  friend class UiLayoutElement;

  struct Snapshot {
    glm::vec2 anchorMin{-1.f}, anchorMax{-1.f}, pivot{-1.f}, sizeDelta{-1.f}, position{-1.f};
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Current() const { return {AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition}; }

  UiGraphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  UiLayoutGroup* layoutGroup = nullptr;
  ContentSizeFitter* fitter = nullptr;
  UiLayoutElement* layoutElement = nullptr;

  Ref<UiCanvas> canvas;
  long long canvasStamp = -1;  // the canvas walk that last reached this rectangle
  Snapshot snapshot;
  std::uint64_t textVersion = 0;
  glm::vec2 spriteSize{0.f};
  UiBounds layoutRect;
  UiBounds canvasRect;
  UiBounds screenRect;
  glm::vec2 preferredSize{0.f};
  glm::vec2 minSize{0.f};
  glm::vec2 pixelScale{1.f};
  // Maps layout space to canvas space: canvas = layout * visualScale + visualOffset.
  glm::vec2 visualScale{1.f};
  glm::vec2 visualOffset{0.f};
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The UiRect on the object, added when missing (every widget needs one).
UiRect& EnsureUiRect(SceneObject& object);

}  // namespace sj
