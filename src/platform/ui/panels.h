// Screen navigation on the UI canvas: `PanelBase`, the base of every screen (start, playing, win,
// lose, tutorial, pop-ups, the full-screen touch panel), opens and closes with a fade, scale or
// slide on the real clock, and `PanelRegistry` finds the scene's screens by type. Screens never
// hold references to one another; they open and close each other through the registry.
//
// Rules:
// - A screen is a PanelBase component on its own object under a canvas; its children are its
//   content. It registers when created (OnInit runs then, once) and unregisters when destroyed;
//   the first screen of a type wins, a second one of the same type is left unregistered.
// - Callbacks, in order for one opening and closing: OnOpen (the opening animation starts),
//   OnOpenEnd (it ended), OnClose, OnCloseEnd. Interrupting an animation raises its end callback
//   first, so every OnOpen is followed by OnOpenEnd before OnClose, and OnClose by OnCloseEnd.
//   PanelUpdate runs every frame while the screen is opening or open.
// - Open() on a screen that is opening or open does nothing, Close() on one that is closing or
//   closed neither. Callbacks may open and close screens, their own included.
// - A closed screen is transparent, takes no pointers, and (unless KeepContentActiveWhenClosed)
//   has its content switched off from its first frame on.
#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/animation/ease.h"
#include "platform/animation/tween.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

class CanvasGroup;
class UiImage;
class UiRect;

enum class PanelAnimationKind { None, Fade, Scale, Slide };
enum class PanelSide { Left, Right, Top, Bottom };
enum class PanelState { Closed, Opening, Open, Closing };

struct PanelAnimation {
  PanelAnimationKind Kind = PanelAnimationKind::Fade;
  // Slides: the side the screen comes in from and leaves toward.
  PanelSide Side = PanelSide::Bottom;
  // Seconds; 0 (or Kind None) switches at once, with both callbacks in the same call.
  float Duration = 0.25f;
  Ease Easing = Ease::OutQuad;
  // Scales: the scale it grows from and shrinks to.
  float StartScale = 0.f;
  // Scales and slides: fade as well.
  bool AlsoFade = false;
};

// What an editor would set on a screen.
struct PanelSettings {
  bool OpenOnStart = false;
  PanelAnimation OpenAnimation;
  PanelAnimation CloseAnimation{PanelAnimationKind::Fade, PanelSide::Bottom, 0.2f, Ease::InQuad};
  // Screens animate on the real clock, so they keep their speed in slow motion.
  bool IgnoreTimeScale = true;
  // An open screen catches presses over its whole rectangle, so nothing below gets them (the game
  // included). Off: only its widgets take presses.
  bool BlocksInputBelow = true;
  // Among screens under the same parent, higher draws on top (and is hit first). Equal orders
  // keep their order in the hierarchy.
  int SortOrder = 0;
  bool KeepContentActiveWhenClosed = false;
  // Opening closes the other screens under the same parent, and the screens of these types.
  bool CloseSiblingsOnOpen = false;
  std::vector<std::type_index> ClosesOnOpen;
  // Follow the nearest screen above this one in the hierarchy.
  bool OpensWithParent = false;
  bool ClosesWithParent = false;

  template <class T>
  void CloseOnOpen() {
    ClosesOnOpen.emplace_back(typeid(T));
  }
};

class PanelBase : public Component, public UiPointerHandler {
 public:
  PanelSettings Settings;

  void Open();
  void Close();
  // Closes an opening or open screen, opens a closing or closed one.
  void Toggle();

  PanelState State() const { return state; }
  // Opening or open.
  bool IsOpen() const { return state == PanelState::Opening || state == PanelState::Open; }
  // 0 closed .. 1 open: where the animation stands.
  float Visibility() const { return visibility; }
  // The nearest screen above this one in the hierarchy, or null.
  PanelBase* ParentPanel() const;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void OnUiPointerDown(const UiPointerData& data) final { OnPanelPointerDown(data); }
  void OnUiPointerUp(const UiPointerData& data) final { OnPanelPointerUp(data); }

 protected:
  virtual void OnInit() {}
  virtual void OnOpen() {}
  virtual void OnOpenEnd() {}
  virtual void OnClose() {}
  virtual void OnCloseEnd() {}
  virtual void PanelUpdate() {}
  // A press on the screen (its catcher or a graphic of its content without a widget of its own);
  // the lift always follows, also when the screen has closed meanwhile or the press is cancelled.
  virtual void OnPanelPointerDown(const UiPointerData& /*data*/) {}
  virtual void OnPanelPointerUp(const UiPointerData& /*data*/) {}

 private:
  friend class PanelRegistry;

  void EndOpen(bool interrupted);
  void EndClose(bool interrupted);
  void Animate(const PanelAnimation& animation, float target, bool opening);
  void ApplyVisuals();
  void SetContentActive(bool active);
  void SetTakesPointers(bool takes);
  void UpdateCatcher();
  void CloseDependents();
  void FollowParent(bool opening);
  void Restack();
  glm::vec3 SlideOffset(PanelSide side) const;

  PanelState state = PanelState::Closed;
  float visibility = 0.f;
  PanelAnimation current;  // the animation that drives the visuals now
  Tween tween;
  CanvasGroup* group = nullptr;
  UiImage* catcher = nullptr;  // the transparent image added to catch presses
  glm::vec3 restPosition{0.f};
  glm::vec3 restScale{1.f};
  bool registered = false;
};

// The scene's screens by type.
class PanelRegistry {
 public:
  static PanelRegistry& Of(Scene& scene);

  // Returns false (with a log line) when a screen of the same type is registered already.
  bool Register(PanelBase& panel);
  void Unregister(PanelBase& panel);

  // The registered screen of type T (or of a type derived from it), or null.
  template <class T>
  T* Get() const {
    if (PanelBase* exact = Find(typeid(T))) return static_cast<T*>(exact);
    for (const Entry& e : entries)
      if (auto* t = dynamic_cast<T*>(e.Panel.Get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetPanel() const {
    return Get<T>();
  }
  // Opens / closes the registered screen of type T and gives it (null when none is registered).
  template <class T>
  T* Open() {
    T* panel = Get<T>();
    if (panel) panel->Open();
    return panel;
  }
  template <class T>
  T* Close() {
    T* panel = Get<T>();
    if (panel) panel->Close();
    return panel;
  }

  // The registered screen of exactly this type, or null.
  PanelBase* Find(std::type_index type) const;
  // Registered screens in registration order.
  std::size_t Count() const { return entries.size(); }
  PanelBase* At(std::size_t index) const { return entries[index].Panel.Get(); }
  // The opening and open screens, in registration order.
  std::vector<PanelBase*> OpenPanels() const;
  void OpenPanels(std::vector<PanelBase*>& out) const;

 private:
  struct Entry {
    std::type_index Type;
    Ref<PanelBase> Panel;
  };
  std::vector<Entry> entries;
};

}  // namespace sj
