// The texts of the game by key, from the language table loaded for the device's language. Until a
// table is loaded every key gives an empty text; the screens ask it for their words.
#pragma once

#include <string>
#include <string_view>

#include "game/core/singleton_component.h"
#include "platform/core/event.h"

namespace sj {

class LocalizationManager : public SingletonComponent<LocalizationManager> {
 public:
  // The text of `field` in the loaded table; empty when no table is loaded or the key is missing.
  std::string GetText(std::string_view field) const;

  bool LanguageIsLoad = false;
  Event<> OnLoadLanguage;
};

// The text of `field` through the scene's manager; empty when the scene has none.
std::string LocalizedText(Scene& scene, std::string_view field);

}  // namespace sj
