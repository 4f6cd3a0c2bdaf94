// The manager of the pop-up screen's services: holds the text pop-up controller. Reached through
// Instance by the effects manager.
#pragma once

#include "game/core/singleton_component.h"
#include "game/screens/text_pop_up_controller.h"

namespace sj {

class PopUpManager : public SingletonComponent<PopUpManager> {
 public:
  sj::TextPopUpController& TextPopUpController() { return textPopUpController; }

 private:
  sj::TextPopUpController textPopUpController;
};

}  // namespace sj
