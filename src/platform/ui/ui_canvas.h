// The root of a UI tree: a screen overlay scaled from a reference resolution, or a world-space
// canvas floating over a scene object through the main camera (health bars). It lays its tree out
// when something changed and refreshes opacity and screen rects every frame; UiSystem uses it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class UiRect;

enum class UiRenderMode { ScreenSpaceOverlay, WorldSpace };
// How canvas units map to pixels on screen.
enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// With ScaleWithScreenSize: blend the width and height ratios, or take the smaller (Expand: the
// whole reference area stays on screen) or the larger (Shrink: the canvas never exceeds it).
enum class UiScreenMatch { MatchWidthOrHeight, Expand, Shrink };
// A world-space canvas keeps its pixel size, or shrinks with its distance from the camera.
enum class UiWorldSizeMode { ConstantPixelSize, ScaleWithDistance };
// Whether pointers hit the canvas: Auto means overlays do and world-space canvases do not, so a
// floating health bar never swallows a touch meant for the game.
enum class UiRaycast { Auto, On, Off };

// One element of the canvas's tree in drawing order (parents before children).
struct UiNode {
  UiRect* Rect = nullptr;
  int Parent = -1;      // index of the parent node, -1 for the root
  int SubtreeEnd = 0;   // one past the last descendant's index
};

class UiCanvas : public Component {
 public:
  UiRenderMode RenderMode = UiRenderMode::ScreenSpaceOverlay;
  // Higher draws on top and is hit first; world-space canvases are always below overlays.
  int SortOrder = 0;
  UiRaycast Raycasting = UiRaycast::Auto;

  UiScaleMode ScaleMode = UiScaleMode::ScaleWithScreenSize;
  glm::vec2 ReferenceResolution{1080.f, 1920.f};
  UiScreenMatch ScreenMatchMode = UiScreenMatch::MatchWidthOrHeight;
  // 0 scales by the width ratio, 1 by the height ratio, between them logarithmically.
  float MatchWidthOrHeight = 0.f;
  // Pixels per canvas unit in ConstantPixelSize mode.
  float ScaleFactor = 1.f;

  // World space: the canvas's pivot sits on the projection of this object's position (the
  // canvas's own object when empty) plus WorldOffset. A target that was set and has died hides
  // the canvas. The canvas's size is its UiRect's SizeDelta.
  Ref<SceneObject> FollowTarget;
  glm::vec3 WorldOffset{0.f};
  UiWorldSizeMode WorldSizeMode = UiWorldSizeMode::ConstantPixelSize;
  // Distance at which a ScaleWithDistance canvas has its reference size.
  float ReferenceDistance = 10.f;

  // Walks the tree; rebuilds the layout only when a rectangle, text, layout setting, the tree
  // or the screen changed; then refreshes opacity, interactivity, projection and screen rects.
  // UiSystem calls it every frame and before it routes a pointer.
  void UpdateLayout();
  // Forces a full layout rebuild now (after writing fields the caller needs measured at once).
  void RebuildLayout();

  // --- Results of the last update --------------------------------------------------------------
  // The elements in drawing order; valid until the tree changes (call UpdateLayout first).
  const std::vector<UiNode>& Nodes() const { return nodes; }
  UiRect& Root() const { return *root; }
  // Canvas size in canvas units (the screen's size for overlays).
  glm::vec2 CanvasSize() const { return canvasSize; }
  // Pixels per canvas unit (before element transforms).
  float PixelScale() const { return pixelScale; }
  // False for a world-space canvas behind the camera, without a camera, or with a dead target.
  bool IsShown() const { return shown; }
  // Distance in front of the camera (world space), 0 for overlays.
  float Depth() const { return depth; }
  bool ReceivesPointers() const;
  // A canvas nested in another canvas is drawn as part of the outer one.
  bool IsRootCanvas() const;
  // Number of full layout rebuilds so far (what "cheap when nothing changed" is measured by).
  long long LayoutRebuildCount() const { return rebuildCount; }

  glm::vec2 CanvasToScreenPoint(const glm::vec2& canvasPoint) const {
    return screenOrigin + canvasPoint * pixelScale;
  }
  glm::vec2 ScreenToCanvasPoint(const glm::vec2& screen) const {
    return (screen - screenOrigin) / pixelScale;
  }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Engine side: the order canvases were enabled in, the tie-break of equal sort orders, and
  // the walk counter rectangles compare against to know they are still in the tree.
  std::uint64_t EnableSequence() const { return enableSequence; }
  long long WalkStamp() const { return walkStamp; }

 private:
  void ComputeFrame();
  bool Walk();
  void WalkChildren(Transform& transform, int parent, std::uint64_t& hash, bool& changed);
  void FullLayout();
  void ComputePreferredSizes();
  void LayOutNode(int index);
  void VisualPass();

  UiRect* root = nullptr;
  // IsRootCanvas's last answer and the scene and UI structure versions it was found at.
  mutable std::pair<std::uint64_t, std::uint64_t> rootCheckedAt{~0ull, ~0ull};
  mutable bool isRoot = true;
  std::vector<UiNode> nodes;
  glm::vec2 canvasSize{0.f};
  glm::vec2 laidOutSize{-1.f};
  glm::vec2 screenOrigin{0.f};
  float pixelScale = 1.f;
  float depth = 0.f;
  bool shown = true;
  long long walkStamp = 0;
  long long rebuildCount = 0;
  std::uint64_t treeHash = 0;
  std::uint64_t seenStructureVersion = ~0ull;
  std::uint64_t enableSequence = 0;
};

// Opacity, interactivity and pointer blocking for a subtree; each multiplies down the tree
// (unless IgnoreParentGroups). Faders (health bars, screens) drive Alpha.
class CanvasGroup : public Component {
 public:
  float Alpha = 1.f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace sj
