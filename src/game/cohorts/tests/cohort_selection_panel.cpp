#include "game/cohorts/tests/cohort_selection_panel.h"

#include "game/cohorts/ab_tests_manager.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void CohortButtonBehaviour::SetCohort(const std::string& name) {
  cohortName = name;
  if (UiText* text = CohortText.Get()) text->SetText(name);
}

void CohortButtonBehaviour::OnClick() {
  Scene& scene = GetScene();
  scene.GetLog().Info("cohort screen: picked " + cohortName);
  if (ABTestsManager* manager = ABTestsManager::Instance(scene)) {
    manager->SetPlayerCohort(cohortName);
  } else {
    PublisherSdk::SetCohort(scene, cohortName);
  }
  PanelRegistry::Of(scene).Close<CohortSelectionPanel>();
}

void CohortSelectionPanel::OnOpen() {
  Scene& scene = GetScene();
  PublisherSdk::HideCrossPromotion(scene);
  buttons.clear();
  SceneObject* content = Content.Get();
  if (!content || !CohortButtonTemplate) {
    scene.GetLog().Warning("cohort picker: no button template or content to list the cohorts in");
    return;
  }
  for (Transform* child : content->GetTransform().Children()) scene.Destroy(child->Object());
  for (const std::string& name : PublisherSdk::GetCohortNames(scene)) {
    SceneObject& entry = scene.Instantiate(*CohortButtonTemplate, &content->GetTransform());
    auto* button = entry.GetComponent<CohortButtonBehaviour>();
    if (!button) button = &entry.AddComponent<CohortButtonBehaviour>();
    button->SetCohort(name);
    buttons.emplace_back(button);
  }
}

}  // namespace sj
