// The creator screen: the in-game editor of skins, materials, scene objects, the level number and
// the follow camera. Its two buttons enter and leave creator mode; while it is open the publisher
// SDK's banner is hidden so the editor has the whole lower screen.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class CreatorPanel : public PanelBase {
 public:
  // The screen the enter button opens (the editor) and the one the leave button opens (the game's
  // small creator button); set on the component.
  Ref<PanelBase> OpenPanel;
  Ref<PanelBase> ClosePanel;

  void OnOpenCreatorPanelClick();
  void OnCloseCreatorPanelClick();

 protected:
  void OnClose() override;
};

}  // namespace sj
