// LevelBoxBehaviour: one box of the level-progression row: shows a level number (or an icon, for
// the bonus level that ends a block), coloured and filled by how the level stands against the
// current one. In development builds a click jumps to its level (or on or back from the current).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class UiImage;
class UiText;

// Rules, with C the current level:
// - Initialize(level): the text shows the number. The number's colour tag is "Text" when C < level,
//   else "SliderFill"; the background's is "SliderBackground" when level > C, else "Text". The fill
//   is 1 for a level behind C, 0.5 for C itself, 0 for one ahead.
// - OnClick(): development builds only, and only for a box with a level (1 or more): every
//   generated level is cleared and the game goes to the box's level; the current level's own box
//   goes one on (goToNextLevelOnDoubleClick) or one back, then the level restarts.
// - The skin setters of the number and the background are not built yet: the chosen tags wait
//   in ColourTag() and BackgroundTag() for them.
class LevelBoxBehaviour : public Component {
 public:
  static constexpr std::string_view TEXT_TAG = "Text";
  static constexpr std::string_view SLIDER_FILL_TAG = "SliderFill";
  static constexpr std::string_view SLIDER_BACKGROUND_TAG = "SliderBackground";

  // Set on the component.
  Ref<UiText> levelText;
  Ref<UiImage> FillImage;
  Ref<SceneObject> icon;
  bool goToNextLevelOnDoubleClick = false;

  void Initialize(std::int32_t level);
  void ShowIcon(bool showIcon);
  void SetGoToNextLevelOnDoubleClick(bool value) { goToNextLevelOnDoubleClick = value; }
  void OnClick();

  std::int32_t Level() const { return level; }
  std::string_view ColourTag() const { return colourTag; }
  std::string_view BackgroundTag() const { return backgroundTag; }

 private:
  std::int32_t CurrentLevel() const;

  std::int32_t level = -1;
  std::string_view colourTag = TEXT_TAG;
  std::string_view backgroundTag = TEXT_TAG;
};

}  // namespace sj
