// A small screen widget for browsing skins by hand: a drop-down of every skin that always shows
// the active one, next and previous, and resets of the active skin or of all skins to their
// stored factory versions. Works only through the skins manager and the serialize manager.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class Skin;
class UiDropdown;

// Rules: it listens to OnActiveSkinChange for its whole life and rebuilds the list at every
// change (and on its first frame); the list selects the first option whose text is the active
// skin's name (none when no name matches). A drop-down choice changes to that skin without
// touching the manager's selected index; the resets restore the skin at the active one's place.
class SkinSelectorBehaviour : public Component {
 public:
  Ref<UiDropdown> SkinsDropdown;

  void OnCreated() override;
  void OnFirstFrame() override { UpdateLayout(); }
  void OnDestroyed() override;

  void OnDropdownValueChange(int valueIndex);
  void OnNextSkinClick();
  void OnPreviousSkinClick();
  void OnResetAllSkinsClick();
  void OnResetCurrentSkinClick();
  void OnSkinChange(const Skin& skin);
  void UpdateLayout();

 private:
  void Subscribe();
  Subscription skinChange;
  Subscription dropdownChange;
};

}  // namespace sj
