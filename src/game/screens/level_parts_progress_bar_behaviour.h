// LevelPartsProgressBarBehaviour: the bar of a level's arena parts over the play, one segment per
// part coloured by the skin (done, being played, still ahead), with the current and next level
// numbers at its ends. In development builds the two numbers skip a level either way.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class SkinSetter;
class SkinTag;
class UiText;

class LevelPartsProgressBarBehaviour : public Component {
 public:
  Ref<UiText> CurrentLevel;
  Ref<UiText> NextLevel;
  std::vector<Ref<SkinSetter>> Parts;  // one per segment, in order
  Ref<SkinSetter> LastPart;            // the final segment: filled once the level is
  // Drops the levels generated ahead, so a skip builds the level it lands on (set by the scene).
  std::function<void()> ClearGeneratedLevels;

  // The tag segment `index` of `count` shows at progress `progress`: SliderFill when done,
  // Button for the part being played, SliderBackground for one still ahead.
  static const SkinTag& SegmentTag(int index, int count, float progress);

  void UpdateLayout();
  // Development builds only: go to `level` at once and start it.
  void GoToLevel(int level);
  void OnCurrentLevelClick();
  void OnNextLevelClick();

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  Subscription levelWin;
  Subscription levelInit;
  Subscription levelChange;
  Subscription progressChange;
};

}  // namespace sj
