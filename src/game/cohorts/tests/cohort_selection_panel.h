// CohortSelectionPanel and CohortButtonBehaviour: the testers' cohort picker. Opening it lists
// one button per cohort name of the publisher SDK; a click puts the player in that cohort, lets
// every cohort test follow and closes the picker. Development builds reach it from the cohort
// screen (ab_tests_panel.h).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

struct ObjectTemplate;
class UiText;

// One cohort's button, made from the picker's template.
class CohortButtonBehaviour : public Component {
 public:
  // Set on the template.
  Ref<UiText> CohortText;

  const std::string& CohortName() const { return cohortName; }
  // Names the button and shows the name.
  void SetCohort(const std::string& name);
  // Hands the cohort to the SDK through ABTestsManager (which notifies the change) and closes
  // the picker.
  void OnClick();

 private:
  std::string cohortName;
};

// Rules:
// - On open it hides the cross-promotion, removes every entry under Content and adds one button
//   per name of the SDK's GetCohortNames(), in that order, from CohortButtonTemplate.
// - Without a template or content it lists nothing (one log line).
class CohortSelectionPanel : public PanelBase {
 public:
  // Set on the component.
  const ObjectTemplate* CohortButtonTemplate = nullptr;
  Ref<SceneObject> Content;

  // The buttons of the last opening, in order.
  const std::vector<Ref<CohortButtonBehaviour>>& Buttons() const { return buttons; }

 protected:
  void OnOpen() override;

 private:
  std::vector<Ref<CohortButtonBehaviour>> buttons;
};

}  // namespace sj
