// The game's words in the player's language: one table of texts by key, loaded on the first
// frame for the device's language (platform/devices/device_language.h), and the fonts texts of
// that language are drawn with. Screens ask GetText or LocalizedText; text elements that show a
// fixed key carry a LocalizationTextSetterBehaviour.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/singleton_component.h"
#include "game/localization/language_table.h"
#include "platform/core/event.h"
#include "platform/ui/ui_font.h"

namespace sj {

class UiText;

inline constexpr std::string_view ENGLISH = "English";

// Rules:
// - A language loads from `TablesFolder`/<Language>.json. A language without a table loads
//   English instead, with a line ("filePath == null: ..."); without an English table nothing
//   loads and LanguageIsLoad stays as it was.
// - Beneath any other language lies the English table: a member of the language's table that is
//   not a text, and every key it lacks, give the English text; a table that is not a JSON object
//   gives the English texts throughout. Each fault is a line naming the file and the key.
// - A key no table has gives an empty text, as does every key before a table is loaded.
// - For every language but English, Font and FontWithoutOutline become the universal fonts, and
//   the UI bakes the glyphs of the table's texts; English gives back the fonts set at creation.
// - Every load raises OnLoadLanguage once, after the table, the fonts and LanguageIsLoad are set.
class LocalizationManager : public SingletonComponent<LocalizationManager> {
 public:
  // Set on the component.
  std::optional<UiFont> Font = UiFont::Default;  // texts with an outline
  std::optional<UiFont> FontWithoutOutline = UiFont::Default;
  UiFont NewUniversalFont = UiFont::Universal;  // every language but English
  UiFont NewUniversalFontWithoutOutline = UiFont::Universal;
  std::string debugLanguage;  // loaded by TestdDebugLanguage, for trying a language out
  std::filesystem::path TablesFolder;  // empty: the assets folder's localization/

  bool LanguageIsLoad = false;
  Event<> OnLoadLanguage;

  // The text of `field` in the loaded table; empty when no table is loaded or no table has it.
  std::string GetText(std::string_view field) const;
  // The language whose table is loaded (or was asked for last); empty before the first load.
  const std::string& CurrentLanguage() const { return currentLanguage; }
  // Loads a language by the platform's name ("French"); see the rules above.
  void LoadLanguage(std::string_view language);
  // Loads debugLanguage instead of the device's language.
  void TestdDebugLanguage();
  // The font a text element takes: Font when it has an outline, else FontWithoutOutline;
  // nothing when the manager has no Font.
  std::optional<UiFont> FontFor(const UiText& text) const;

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  std::filesystem::path Folder() const;
  std::optional<LanguageTable> ReadTable(std::string_view language, bool& found) const;
  void UseFontsOf(std::string_view language);

  LanguageTable table;
  std::string currentLanguage;
  std::optional<UiFont> englishFont;
  std::optional<UiFont> englishFontWithoutOutline;
};

// The text of `field` through the scene's manager; empty when the scene has none.
std::string LocalizedText(Scene& scene, std::string_view field);

// Gives a text element the font of the current language (see FontFor); no manager, no change.
void ApplyLocalizedFont(UiText& text);

// Fills a table's pattern: "{0}" becomes the first value, "{1}" the second and so on; a marker
// without a value stays as written ("Best: {0}" with "12" gives "Best: 12").
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace sj
