#include "platform/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scene_state.h"

namespace sj {

namespace {

// Tolerance in canvas units: smaller differences are taken as rounding, not as a change.
constexpr float kEpsilon = 1e-4f;

// Each step depends on the hash so far, so the same values in another order give a different
// result; Walk relies on this to notice reordered siblings.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash;
}

float ReferenceScale(glm::vec2 screen, glm::vec2 reference, UiScreenMatch mode, float match) {
  if (reference.x <= 0.f || reference.y <= 0.f) return 1.f;
  const glm::vec2 ratio = screen / reference;
  if (mode == UiScreenMatch::Expand) return std::min(ratio.x, ratio.y);
  if (mode == UiScreenMatch::Shrink) return std::max(ratio.x, ratio.y);
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  const float t = std::clamp(match, 0.f, 1.f);
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

// A disabled or inactive component counts the same as a missing one throughout the layout.
bool IsLive(const Component* c) { return c && c->IsActiveAndEnabled(); }

UiText* TextOf(const UiRect& r) { return r.Graphic() ? r.Graphic()->AsText() : nullptr; }
UiImage* ImageOf(const UiRect& r) { return r.Graphic() ? r.Graphic()->AsImage() : nullptr; }

// Zero without a sprite, so setting or removing one shows up as a size change in WalkChildren.
glm::vec2 SpriteSize(const UiImage& image) {
  if (!image.SourceSprite) return glm::vec2(0.f);
  return {image.SourceSprite->Rect.z, image.SourceSprite->Rect.w};
}

// The rectangle that a UiRect's fields give inside a parent rectangle.
UiBounds Resolve(const UiRect& r, const UiBounds& parent) {
  UiBounds b;
  b.Min = parent.At(r.AnchorMin) + r.OffsetMin();
  b.Max = parent.At(r.AnchorMax) + r.OffsetMax();
  return b;
}

}  // namespace

// --- Canvas lifecycle ------------------------------------------------------------------------------

void UiCanvas::OnCreated() { root = &EnsureUiRect(Object()); }

// The version belongs to the scene, not to this canvas, so the other canvases lay out again as
// well. Enabling a canvas again gives it a new, higher sequence number.
void UiCanvas::OnEnabled() {
  UiSceneState& state = UiState(GetScene());
  state.Canvases.push_back(this);
  enableSequence = state.NextCanvasSequence++;
  ++state.StructureVersion;
}

void UiCanvas::OnDisabled() {
  UiSceneState& state = UiState(GetScene());
  std::erase(state.Canvases, this);
  ++state.StructureVersion;
}

bool UiCanvas::ReceivesPointers() const {
  switch (Raycasting) {
    case UiRaycast::On: return true;
    case UiRaycast::Off: return false;
    case UiRaycast::Auto: break;
  }
  // With Auto, a world-space canvas takes no pointers; it has to be switched On.
  return RenderMode == UiRenderMode::ScreenSpaceOverlay;
}

bool UiCanvas::IsRootCanvas() const {
  // Asked for every canvas every frame; the answer can change only when the scene's structure
  // (components, activity, parents) or the set of enabled canvases does.
  Scene& scene = GetScene();
  const std::uint64_t sceneVersion = scene.StructureVersion();
  const std::uint64_t uiVersion = UiState(scene).StructureVersion;
  if (rootCheckedAt.first == sceneVersion && rootCheckedAt.second == uiVersion) return isRoot;
  rootCheckedAt = {sceneVersion, uiVersion};
  isRoot = true;
  for (Transform* t = GetTransform().Parent(); t && isRoot; t = t->Parent())
    if (IsLive(t->Object().GetComponent<UiCanvas>())) isRoot = false;
  return isRoot;
}

// --- Frame -----------------------------------------------------------------------------------------

void UiCanvas::ComputeFrame() {
  const ScreenInfo& info = Screen(GetScene());
  // At least one pixel each way, so a screen of size zero can't lead to a division by zero or the
  // logarithm of zero.
  const glm::vec2 screen(std::max(1, info.Width), std::max(1, info.Height));
  float scale = ScaleMode == UiScaleMode::ConstantPixelSize
                    ? ScaleFactor
                    : ReferenceScale(screen, ReferenceResolution, ScreenMatchMode, MatchWidthOrHeight);
  // Written as a negated comparison so that NaN falls back to 1 too.
  if (!(scale > 0.f) || !std::isfinite(scale)) scale = 1.f;

  // An overlay covers the whole screen: 1080x2400 pixels at scale 1.5 make a canvas of 720x1600
  // units.
  if (RenderMode == UiRenderMode::ScreenSpaceOverlay) {
    canvasSize = screen / scale;
    pixelScale = scale;
    screenOrigin = glm::vec2(0.f);
    depth = 0.f;
    shown = true;
    return;
  }

  canvasSize = root->SizeDelta;
  // Stays false on each early return below; scale, depth and origin then keep their values from an
  // earlier frame and mean nothing until shown is true again.
  shown = false;
  Camera* camera = UiMainCamera(GetScene());
  if (!camera) return;
  // A target that was set but no longer resolves hides the canvas; one that was never set makes
  // the canvas follow its own transform.
  const bool targetSet = FollowTarget.Raw() != nullptr;
  SceneObject* target = FollowTarget.Get();
  if (targetSet && !target) return;
  const Transform& anchor = target ? target->GetTransform() : GetTransform();
  const glm::vec3 projected = camera->WorldToScreenPoint(anchor.Position() + WorldOffset);
  // Drops points behind the camera or too near to it before the depth is used as a divisor.
  if (projected.z <= camera->NearClip) return;
  // With a ReferenceDistance of 10, a canvas at depth 10 keeps its scale and one at 20 is drawn at
  // half of it. A negative distance counts as 0 and hides the canvas through the check below.
  if (WorldSizeMode == UiWorldSizeMode::ScaleWithDistance)
    scale *= std::max(ReferenceDistance, 0.f) / projected.z;
  if (!(scale > 0.f)) return;
  pixelScale = scale;
  depth = projected.z;
  // Puts the root's pivot on the projected point. A 200x100 canvas with its pivot in the middle,
  // at scale 2 and projected to (500, 400), gets its origin at (300, 300).
  screenOrigin = glm::vec2(projected) - root->Pivot * canvasSize * pixelScale;
  shown = true;
}

void UiCanvas::UpdateLayout() {
  root = &EnsureUiRect(Object());
  ComputeFrame();
  bool changed = Walk();
  // Walk doesn't look at the canvas size, so a resized screen or a new scale is caught here.
  if (glm::any(glm::greaterThan(glm::abs(canvasSize - laidOutSize), glm::vec2(kEpsilon))))
    changed = true;
  if (changed) FullLayout();
  VisualPass();
}

// Lays out whether or not Walk finds a change. Walk is still needed, as it refills nodes for the
// two passes after it.
void UiCanvas::RebuildLayout() {
  root = &EnsureUiRect(Object());
  ComputeFrame();
  Walk();
  FullLayout();
  VisualPass();
}

// --- Walk --------------------------------------------------------------------------------------------

bool UiCanvas::Walk() {
  // A rectangle whose stamp is behind walkStamp was not reached by the latest walk.
  ++walkStamp;
  nodes.clear();
  bool changed = false;
  std::uint64_t hash = 0xcbf29ce484222325ull;

  nodes.push_back({root, -1, 0});
  if (root->canvas.Get() != this) root->canvas = Ref<UiCanvas>(this);
  root->canvasStamp = walkStamp;
  // The root's own fields matter only in world space, where SizeDelta and Pivot shape the frame;
  // an overlay takes its size from the screen.
  if (RenderMode == UiRenderMode::WorldSpace && root->Current() != root->snapshot) changed = true;
  WalkChildren(GetTransform(), 0, hash, changed);
  nodes[0].SubtreeEnd = static_cast<int>(nodes.size());

  // The hash covers each rectangle's address and its parent's index in walking order, so adding,
  // removing, moving or reordering elements changes it.
  if (hash != treeHash) changed = true;
  treeHash = hash;
  const std::uint64_t version = UiState(GetScene()).StructureVersion;
  if (version != seenStructureVersion) changed = true;
  seenStructureVersion = version;
  return changed;
}

void UiCanvas::WalkChildren(Transform& transform, int parent, std::uint64_t& hash, bool& changed) {
  for (Transform* child : transform.Children()) {
    SceneObject& object = child->Object();
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) continue;
    UiRect* rect = object.GetComponent<UiRect>();
    if (!IsLive(rect)) {
      // A plain object inside a canvas is transparent: its children use the nearest rectangle.
      WalkChildren(*child, parent, hash, changed);
      continue;
    }
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({rect, parent, 0});
    hash = Mix(Mix(hash, reinterpret_cast<std::uintptr_t>(rect)), static_cast<std::uint64_t>(parent));
    if (rect->canvas.Get() != this) rect->canvas = Ref<UiCanvas>(this);
    rect->canvasStamp = walkStamp;

    if (rect->Current() != rect->snapshot) changed = true;
    if (auto* text = TextOf(*rect); text && text->Version() != rect->textVersion)
      changed = true;
    if (auto* image = ImageOf(*rect); image && SpriteSize(*image) != rect->spriteSize)
      changed = true;
    if (rect->layoutGroup && rect->layoutGroup->SettingsChanged()) changed = true;
    if (rect->fitter && rect->fitter->SettingsChanged()) changed = true;
    if (rect->layoutElement && rect->layoutElement->SettingsChanged()) changed = true;

    WalkChildren(*child, index, hash, changed);
    nodes[index].SubtreeEnd = static_cast<int>(nodes.size());
  }
}

// --- Layout ------------------------------------------------------------------------------------------

namespace {

bool Controls(const UiLayoutGroup* group, int axis) {
  if (!IsLive(group)) return false;
  return axis == 0 ? group->ControlChildWidth : group->ControlChildHeight;
}

bool Expands(const UiLayoutGroup& group, int axis) {
  return axis == 0 ? group.ChildForceExpandWidth : group.ChildForceExpandHeight;
}

UiFitMode FitOf(const ContentSizeFitter* fitter, int axis) {
  if (!IsLive(fitter)) return UiFitMode::Unconstrained;
  return axis == 0 ? fitter->HorizontalFit : fitter->VerticalFit;
}

bool Ignored(const UiRect& r) {
  const UiLayoutElement* e = r.LayoutElement();
  return IsLive(e) && e->IgnoreLayout;
}

}  // namespace

void UiCanvas::FullLayout() {
  ++rebuildCount;
  ComputePreferredSizes();
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) LayOutNode(i);
  for (const UiNode& node : nodes) {
    UiRect& r = *node.Rect;
    r.snapshot = r.Current();
    if (auto* text = TextOf(r)) r.textVersion = text->Version();
    if (auto* image = ImageOf(r)) r.spriteSize = SpriteSize(*image);
    if (r.layoutGroup) r.layoutGroup->TakeSnapshot();
    if (r.fitter) r.fitter->TakeSnapshot();
    if (r.layoutElement) r.layoutElement->TakeSnapshot();
  }
  laidOutSize = canvasSize;
}

// The size an element takes in its parent's layout group on one axis.
static float LayoutSize(const UiRect& child, const UiLayoutGroup* group, int axis) {
  if (Controls(group, axis)) return std::max(child.PreferredSize()[axis], child.MinSize()[axis]);
  auto own = [&](int a) {
    // With both anchors at one point, SizeDelta is the size itself. A stretched child's size
    // depends on its parent, so its last laid-out size is used.
    if (std::abs(child.AnchorMax[a] - child.AnchorMin[a]) < kEpsilon) return child.SizeDelta[a];
    return child.LayoutRect().Size()[a];
  };
  const ContentSizeFitter* fitter = child.Fitter();
  if (!IsLive(fitter)) return own(axis);
  glm::vec2 size;
  // Both axes are worked out though one is returned, because ConstrainSize takes the pair.
  for (int a = 0; a < 2; ++a) {
    const UiFitMode fit = FitOf(fitter, a);
    size[a] = fit == UiFitMode::PreferredSize ? child.PreferredSize()[a]
              : fit == UiFitMode::MinSize     ? child.MinSize()[a]
                                              : own(a);
  }
  return fitter->ConstrainSize(size)[axis];
}

void UiCanvas::ComputePreferredSizes() {
  // Reverse drawing order visits every child before its parent.
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    UiRect& r = *nodes[i].Rect;
    glm::vec2 preferred(0.f);
    glm::vec2 minimum(0.f);
    if (IsLive(r.layoutGroup)) {
      const UiLayoutGroup& g = *r.layoutGroup;
      const int main = g.Direction == UiLayoutDirection::Vertical ? 1 : 0;
      const int cross = 1 - main;
      float sum = 0.f;
      float widest = 0.f;
      int count = 0;
      for (int j = i + 1; j < nodes[i].SubtreeEnd; j = nodes[j].SubtreeEnd) {
        const UiRect& child = *nodes[j].Rect;
        if (Ignored(child)) continue;
        sum += LayoutSize(child, &g, main);
        widest = std::max(widest, LayoutSize(child, &g, cross));
        ++count;
      }
      const glm::vec2 padding(g.Padding.Left + g.Padding.Right, g.Padding.Top + g.Padding.Bottom);
      preferred[main] = sum + g.Spacing * static_cast<float>(std::max(0, count - 1)) + padding[main];
      preferred[cross] = widest + padding[cross];
    } else if (auto* text = TextOf(r)) {
      preferred = text->PreferredSize();
      if (text->Wrap() && r.layoutRect.Width() > 0.f) {
        const float lines = static_cast<float>(text->Lines(r.layoutRect.Width()).size());
        preferred.y = lines * text->LineHeight();
      }
    } else if (auto* image = ImageOf(r); image && image->SourceSprite) {
      preferred = SpriteSize(*image);
    }
    if (const UiLayoutElement* e = r.layoutElement; IsLive(e)) {
      if (e->PreferredWidth >= 0.f) preferred.x = e->PreferredWidth;
      if (e->PreferredHeight >= 0.f) preferred.y = e->PreferredHeight;
      if (e->MinWidth >= 0.f) minimum.x = e->MinWidth;
      if (e->MinHeight >= 0.f) minimum.y = e->MinHeight;
    }
    r.preferredSize = glm::max(preferred, minimum);
    r.minSize = minimum;
  }
}

// Resolves one rectangle against its parent's finished one, then writes the fields of its layout
// group's children. They are resolved from those fields on their own turn, so nodes have to be
// laid out in list order.
void UiCanvas::LayOutNode(int index) {
  UiRect& r = *nodes[index].Rect;
  if (index == 0) {
    r.layoutRect = {glm::vec2(0.f), canvasSize};
  } else {
    const UiRect& parent = *nodes[nodes[index].Parent].Rect;
    const UiBounds& p = parent.layoutRect;
    if (IsLive(r.fitter)) {
      glm::vec2 size = Resolve(r, p).Size();
      for (int axis = 0; axis < 2; ++axis) {
        // On an axis that the parent's group controls, the group has already set the size, and the
        // fitter leaves it alone.
        if (Controls(parent.layoutGroup, axis) && !Ignored(r)) continue;
        const UiFitMode fit = FitOf(r.fitter, axis);
        if (fit == UiFitMode::PreferredSize) size[axis] = r.preferredSize[axis];
        if (fit == UiFitMode::MinSize) size[axis] = r.minSize[axis];
      }
      size = r.fitter->ConstrainSize(size);
      for (int axis = 0; axis < 2; ++axis) {
        // A rectangle's size is the span between its anchors plus SizeDelta, so the span is taken
        // off. Fitted to 300 across a full 1000 wide parent, SizeDelta becomes -700.
        const float span = p.Size()[axis] * (r.AnchorMax[axis] - r.AnchorMin[axis]);
        const float delta = size[axis] - span;
        if (std::abs(delta - r.SizeDelta[axis]) > kEpsilon) r.SizeDelta[axis] = delta;
      }
    }
    r.layoutRect = Resolve(r, p);
  }
  if (!IsLive(r.layoutGroup)) return;

  // Stack the children from the top-left corner of the padded rectangle: u runs right, v down.
  const UiLayoutGroup& g = *r.layoutGroup;
  const int main = g.Direction == UiLayoutDirection::Vertical ? 1 : 0;
  const int cross = 1 - main;
  const UiBounds& b = r.layoutRect;
  const glm::vec2 innerMin = b.Min + glm::vec2(g.Padding.Left, g.Padding.Bottom);
  const glm::vec2 innerMax = b.Max - glm::vec2(g.Padding.Right, g.Padding.Top);
  const glm::vec2 inner = glm::max(innerMax - innerMin, glm::vec2(0.f));
  const glm::vec2 align = AlignmentFactor(g.ChildAlignment);
  const glm::vec2 toward(align.x, 1.f - align.y);  // alignment measured in u, v

  float total = 0.f;
  int count = 0;
  for (int j = index + 1; j < nodes[index].SubtreeEnd; j = nodes[j].SubtreeEnd) {
    if (Ignored(*nodes[j].Rect)) continue;
    total += LayoutSize(*nodes[j].Rect, &g, main);
    ++count;
  }
  // Also keeps the division by count below from meeting zero.
  if (count == 0) return;
  total += g.Spacing * static_cast<float>(count - 1);
  // With 500 inside and three children of 100 at spacing 10, the total is 320 and the surplus 180.
  // Expanding adds 60 to each child; otherwise centred children start at 90. A negative surplus is
  // aligned too, so children that are too long and centred stick out equally at both ends.
  const float surplus = inner[main] - total;
  float extra = 0.f;
  if (Controls(&g, main) && Expands(g, main) && surplus > 0.f) extra = surplus / static_cast<float>(count);
  float along = extra > 0.f ? 0.f : surplus * toward[main];

  for (int j = index + 1; j < nodes[index].SubtreeEnd; j = nodes[j].SubtreeEnd) {
    UiRect& child = *nodes[j].Rect;
    if (Ignored(child)) continue;
    glm::vec2 size;
    size[main] = LayoutSize(child, &g, main) + extra;
    if (Controls(&g, cross)) {
      // The minimum is applied after the limit to the inner size, so a child with a large minimum
      // may stick out of the group.
      const float wanted = Expands(g, cross) ? inner[cross]
                                             : std::min(child.preferredSize[cross], inner[cross]);
      size[cross] = std::max(wanted, child.minSize[cross]);
    } else {
      size[cross] = LayoutSize(child, &g, cross);
    }
    glm::vec2 uv;
    uv[main] = along;
    uv[cross] = (inner[cross] - size[cross]) * toward[cross];
    const glm::vec2 topLeft(innerMin.x + uv.x, innerMax.y - uv.y);
    // Anchored to the parent's top-left corner, as a layout group's children always are.
    child.AnchorMin = child.AnchorMax = glm::vec2(0.f, 1.f);
    child.SizeDelta = size;
    const glm::vec2 pivotPoint(topLeft.x + child.Pivot.x * size.x,
                               topLeft.y - size.y + child.Pivot.y * size.y);
    // Measured from the parent's top-left corner with y pointing up, so positions run negative
    // downward. The first 100x50 child in that corner, with its pivot in the middle, gets (50,
    // -25).
    child.AnchoredPosition = pivotPoint - glm::vec2(b.Min.x, b.Max.y);
    along += size[main] + g.Spacing;
  }
}

// --- Every frame: opacity, interaction, transforms, pixels ------------------------------------------

void UiCanvas::VisualPass() {
  // Parents come first in nodes, so the inherited values read below are already this frame's.
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
    UiRect& r = *nodes[i].Rect;
    if (i == 0) {
      r.alpha = 1.f;
      r.interactable = true;
      r.blocksRaycasts = true;
      r.visualScale = glm::vec2(1.f);
      r.visualOffset = glm::vec2(0.f);
    } else {
      const UiRect& p = *nodes[nodes[i].Parent].Rect;
      r.alpha = p.alpha;
      r.interactable = p.interactable;
      r.blocksRaycasts = p.blocksRaycasts;
      // Transform offsets and scales move and scale the element (and its subtree) around its
      // pivot without touching the layout, so tweens and punch scales cost no rebuild.
      const Transform& t = r.GetTransform();
      const glm::vec2 scale = glm::vec2(t.LocalScale()) * r.FeedbackScale;
      const glm::vec2 offset(t.LocalPosition());
      const glm::vec2 pivot = r.layoutRect.At(r.Pivot);
      r.visualScale = p.visualScale * scale;
      // Keeps the pivot in place while scaling: with pivot 100 and scale 2 the offset is -100, and
      // 100 * 2 - 100 is 100 again. The parent's scale and offset are then applied on top.
      r.visualOffset = p.visualScale * (pivot - pivot * scale + offset) + p.visualOffset;
    }
    if (const CanvasGroup* g = r.group; IsLive(g)) {
      const float a = std::clamp(g->Alpha, 0.f, 1.f);
      // Such a group starts afresh for its subtree: alpha 0.5 under a parent at 0.5 stays 0.5,
      // where an ordinary group would give 0.25.
      if (g->IgnoreParentGroups) {
        r.alpha = a;
        r.interactable = g->Interactable;
        r.blocksRaycasts = g->BlocksRaycasts;
      } else {
        r.alpha *= a;
        r.interactable = r.interactable && g->Interactable;
        r.blocksRaycasts = r.blocksRaycasts && g->BlocksRaycasts;
      }
    }
    const glm::vec2 a = r.layoutRect.Min * r.visualScale + r.visualOffset;
    const glm::vec2 b = r.layoutRect.Max * r.visualScale + r.visualOffset;
    // A negative scale swaps the corners, so they are sorted again.
    r.canvasRect = {glm::min(a, b), glm::max(a, b)};
    r.screenRect = {CanvasToScreenPoint(r.canvasRect.Min), CanvasToScreenPoint(r.canvasRect.Max)};
    r.pixelScale = glm::abs(r.visualScale) * pixelScale;
  }
}

// --- Canvas group ------------------------------------------------------------------------------------

void CanvasGroup::OnCreated() { EnsureUiRect(Object()); }

void CanvasGroup::OnEnabled() {
  EnsureUiRect(Object()).group = this;
  ++UiState(GetScene()).StructureVersion;
}

void CanvasGroup::OnDisabled() {
  // Cleared only if it still points here, so another group that has taken the slot since keeps it.
  // VisualPass reads this pointer, so it mustn't outlast the component.
  if (UiRect* rect = Object().GetComponent<UiRect>(); rect && rect->group == this) rect->group = nullptr;
  ++UiState(GetScene()).StructureVersion;
}

}  // namespace sj
