/*
 * Opens the target screen and reports the step on each button, hiding the banner on entry and
 * showing it on leaving. OnClose shows the banner too, so closing the panel without the leave
 * button also brings it back.
 */
#include "game/creator/creator_panel.h"

#include "game/creator/creator_changes.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {

void CreatorPanel::OnOpenCreatorPanelClick() {
  PublisherSdk::HideBannerAdvert(GetScene());
  if (PanelBase* panel = OpenPanel.Get()) panel->Open();
  ReportCreatorChange(GetScene(), "open");
}

void CreatorPanel::OnCloseCreatorPanelClick() {
  PublisherSdk::ShowBannerAdvert(GetScene());
  if (PanelBase* panel = ClosePanel.Get()) panel->Open();
  ReportCreatorChange(GetScene(), "close");
}

void CreatorPanel::OnClose() { PublisherSdk::ShowBannerAdvert(GetScene()); }

}  // namespace sj
