// LocalizationTextSetterBehaviour: sits on a text element and shows the text of one key in the
// current language, in that language's font. Screens put it on every label whose words are
// fixed ("Tap to play", "Settings"); texts with numbers in them are filled by their screen.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class UiText;

// Rules:
// - When created (or on its first frame, if the manager came later) it fills the text at once
//   when a language is loaded, and again after every load, so a language chosen in the settings
//   shows everywhere.
// - LoadText sets the font first (FontFor: outline or not) when the manager has a Font, then
//   the text of TextField; without a manager or a text element it does nothing.
class LocalizationTextSetterBehaviour : public Component {
 public:
  // Set on the component.
  std::string TextField;  // the key
  Ref<UiText> Text;       // found on the object when not set

  void LoadText();

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void Listen();

  Subscription loadSubscription;
};

}  // namespace sj
