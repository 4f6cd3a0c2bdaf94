// Automatic layout on the canvas: vertical or horizontal layout groups with spacing and padding,
// content size fitters (a text's or a group's preferred size, with limits by subclassing) and
// per-element size overrides. The canvas runs them when it rebuilds its layout.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

namespace sj {

enum class UiLayoutDirection { Vertical, Horizontal };

struct UiPadding {
  float Left = 0.f;
  float Right = 0.f;
  float Top = 0.f;
  float Bottom = 0.f;
  bool operator==(const UiPadding&) const = default;
};

class UiLayoutGroup : public Component {
 public:
  UiLayoutDirection Direction = UiLayoutDirection::Vertical;
  UiPadding Padding;
  float Spacing = 0.f;
  // Where the stacked children sit when they do not fill the rectangle.
  UiAlignment ChildAlignment = UiAlignment::UpperLeft;
  // Whether the group sets its children's widths / heights (to their preferred size).
  bool ControlChildWidth = false;
  bool ControlChildHeight = false;
  // Controlled children share the free space (along the stack) or fill it (across it).
  bool ChildForceExpandWidth = false;
  bool ChildForceExpandHeight = false;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Engine side: whether a setting changed since the last layout.
  bool SettingsChanged() const;
  void TakeSnapshot();

 private:
  struct Settings {
    UiLayoutDirection direction;
    UiPadding padding;
    float spacing;
    UiAlignment alignment;
    bool controlW, controlH, expandW, expandH;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const {
    return {Direction,         Padding,           Spacing,
            ChildAlignment,    ControlChildWidth, ControlChildHeight,
            ChildForceExpandWidth, ChildForceExpandHeight};
  }
  Settings snapshot{};
  bool hasSnapshot = false;
};

enum class UiFitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
 public:
  UiFitMode HorizontalFit = UiFitMode::Unconstrained;
  UiFitMode VerticalFit = UiFitMode::Unconstrained;

  // The size the rectangle gets from its content; subclasses clamp it (size limits).
  virtual glm::vec2 ConstrainSize(const glm::vec2& fitted) const { return fitted; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  bool SettingsChanged() const { return !hasSnapshot || snapH != HorizontalFit || snapV != VerticalFit; }
  void TakeSnapshot() {
    snapH = HorizontalFit;
    snapV = VerticalFit;
    hasSnapshot = true;
  }

 private:
  UiFitMode snapH = UiFitMode::Unconstrained;
  UiFitMode snapV = UiFitMode::Unconstrained;
  bool hasSnapshot = false;
};

// Overrides of the sizes a layout group or fitter reads from an element; negative = not set.
class UiLayoutElement : public Component {
 public:
  bool IgnoreLayout = false;
  float MinWidth = -1.f;
  float MinHeight = -1.f;
  float PreferredWidth = -1.f;
  float PreferredHeight = -1.f;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  bool SettingsChanged() const {
    return !hasSnapshot || snapshot != Current() || snapIgnore != IgnoreLayout;
  }
  void TakeSnapshot() {
    snapshot = Current();
    snapIgnore = IgnoreLayout;
    hasSnapshot = true;
  }

 private:
  glm::vec4 Current() const { return {MinWidth, MinHeight, PreferredWidth, PreferredHeight}; }
  glm::vec4 snapshot{0.f};
  bool snapIgnore = false;
  bool hasSnapshot = false;
};

}  // namespace sj
