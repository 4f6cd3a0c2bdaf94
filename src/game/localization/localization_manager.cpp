#include "game/localization/localization_manager.h"

namespace sj {

std::string LocalizationManager::GetText(std::string_view) const { return {}; }

std::string LocalizedText(Scene& scene, std::string_view field) {
  const LocalizationManager* manager = LocalizationManager::Instance(scene);
  return manager ? manager->GetText(field) : std::string{};
}

}  // namespace sj
