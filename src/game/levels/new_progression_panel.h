// NewProgressionPanel: the screen that shows the block of levels the current one belongs to as a
// row of level boxes (levels 1 to n, n + 1 to 2n, ...), the last box carrying the piñata icon of
// the bonus level that ends the block, and a boss icon on boss levels of several parts. It lives
// beside the level boxes it lays out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class LevelBoxBehaviour;

class NewProgressionPanel : public PanelBase {
 public:
  Ref<SceneObject> OldProgressionContent;  // shown for levels of one part
  Ref<SceneObject> NewProgressionContent;  // shown for levels of several parts
  std::vector<Ref<LevelBoxBehaviour>> levelBoxes;  // left to right
  bool UsePiniataLevel = true;  // written by the piñata switch
  Ref<SceneObject> BossLevelIcon;

  // The level the first box shows while `level` is played with `boxes` boxes in the row.
  static std::int32_t FirstLevelOfBlock(std::int32_t level, std::int32_t boxes);

  void UpdateLayout();

 protected:
  void OnOpen() override;
  void OnCloseEnd() override;

 private:
  Subscription levelChanged;
  Subscription levelInit;
};

}  // namespace sj
