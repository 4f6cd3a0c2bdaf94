/*
 * Loads one language's texts and fonts and serves them by key. LoadLanguage reads the table, turns
 * to English when there is none, merges the two, sets the fonts and raises OnLoadLanguage; GetText
 * and FontFor read the state it leaves. OnCreated must run before a load, because it saves the
 * English fonts that UseFontsOf restores. The free functions reach the manager through the scene
 * and accept its absence.
 */
#include "game/localization/localization_manager.h"

#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"
#include "platform/devices/device_language.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void LocalizationManager::OnCreated() {
  SingletonComponent::OnCreated();
  englishFont = Font;
  englishFontWithoutOutline = FontWithoutOutline;
}

void LocalizationManager::OnFirstFrame() { LoadLanguage(DeviceLanguage(GetScene()).Name); }

void LocalizationManager::TestdDebugLanguage() { LoadLanguage(debugLanguage); }

std::filesystem::path LocalizationManager::Folder() const {
  return TablesFolder.empty() ? AssetsDirectory() / "localization" : TablesFolder;
}

// found tells whether the file was read, not whether it parsed. A broken table gives nothing with
// found true, so LoadLanguage keeps the language's name and fonts and shows the English texts.
std::optional<LanguageTable> LocalizationManager::ReadTable(std::string_view language, bool& found) const {
  found = false;
  Log& log = GetScene().GetLog();
  std::string problem;
  const auto path = ResolveDataPath(Folder(), std::string(language) + ".json", problem);
  if (!path) {
    log.Warning(Concat("Localization: language '", language, "': ", problem));
    return std::nullopt;
  }
  const std::optional<std::string> bytes = ReadDataFile(*path, problem);
  if (!bytes) return std::nullopt;
  found = true;
  return ParseLanguageTable(*bytes, DataFileName(*path),
                            language == ENGLISH ? "left out" : "the English text is used", log);
}

void LocalizationManager::LoadLanguage(std::string_view language) {
  Log& log = GetScene().GetLog();
  bool found = false;
  std::optional<LanguageTable> loaded = ReadTable(language, found);
  if (!found) {
    // A blank screen of buttons helps no one: a language we have no words for reads English.
    const bool english = language == ENGLISH;
    log.Warning(Concat("Localization: filePath == null: no table for ", language, " in ",
                       DataFileName(Folder()), english ? "; texts stay empty" : "; using English"));
    if (english) return;
    language = ENGLISH;
    loaded = ReadTable(language, found);
    if (!found) {
      log.Warning(Concat("Localization: filePath == null: no table for English in ",
                         DataFileName(Folder()), "; texts stay empty"));
      return;
    }
  }

  LanguageTable texts;
  // For English the loaded table already is the base, so it is not read twice. Otherwise a key
  // that the language lacks keeps its English text.
  if (language != ENGLISH) {
    bool englishFound = false;
    if (std::optional<LanguageTable> english = ReadTable(ENGLISH, englishFound)) texts = std::move(*english);
  }
  // The language's own texts over the English ones.
  if (loaded)
    for (auto& [key, text] : loaded->Texts) texts.Texts.insert_or_assign(key, std::move(text));

  // The merged table is stored before the fonts are set, because UseFontsOf requests glyphs for
  // its texts, including English ones that fill gaps. The event comes last, so listeners find
  // everything in place.
  table = std::move(texts);
  currentLanguage = std::string(language);
  UseFontsOf(language);
  LanguageIsLoad = true;
  log.Info(Concat("Localization: ", currentLanguage, " (", table.Texts.size(), " texts)"));
  OnLoadLanguage.Raise();
}

void LocalizationManager::UseFontsOf(std::string_view language) {
  if (language == ENGLISH) {
    Font = englishFont;
    FontWithoutOutline = englishFontWithoutOutline;
    return;
  }
  Font = NewUniversalFont;
  FontWithoutOutline = NewUniversalFontWithoutOutline;
  RequestUniversalGlyphs(GetScene(), table.AllTexts());
}

std::string LocalizationManager::GetText(std::string_view field) const {
  const std::string* text = table.Find(field);
  return text ? *text : std::string{};
}

std::optional<UiFont> LocalizationManager::FontFor(const UiText& text) const {
  // Without a font there is no result, and ApplyLocalizedFont then leaves the text's own font.
  if (!Font) return std::nullopt;
  return text.OutlineWidth > 0.f ? Font : FontWithoutOutline;
}

std::string LocalizedText(Scene& scene, std::string_view field) {
  const LocalizationManager* manager = LocalizationManager::Instance(scene);
  return manager ? manager->GetText(field) : std::string{};
}

void ApplyLocalizedFont(UiText& text) {
  const LocalizationManager* manager = LocalizationManager::Instance(text.GetScene());
  if (!manager) return;
  if (const std::optional<UiFont> font = manager->FontFor(text)) text.SetFont(*font);
}

// Replaces places such as {0} with the value of that index: "Level {0}/{1}" with 3 and 10 gives
// "Level 3/10". Inserted values are not scanned again.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
    // One or two characters may stand between the braces, so the number conversion cannot
    // overflow. Empty braces, non-digits and an index past the values fail the tests, and the
    // brace is copied as ordinary text.
    if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
      const std::string_view digits = pattern.substr(i + 1, close - i - 1);
      const bool number = digits.find_first_not_of("0123456789") == std::string_view::npos;
      const std::size_t index = number ? static_cast<std::size_t>(std::stoi(std::string(digits))) : values.size();
      if (index < values.size()) {
        out += values.begin()[index];
        i = close + 1;
        continue;
      }
    }
    out += pattern[i++];
  }
  return out;
}

}  // namespace sj
