/*
 * Turns locale strings and typed language names into the spellings of one fixed list. A locale is
 * cut at its first separator and its lowered code is looked up in a table, while Chinese is
 * settled apart from that table by what follows the code. Typed text is tried as a whole name
 * first and as a locale second; the system's preferred locales are tried in order until one
 * resolves. No lookup stores its result in the scene, so the caller does that.
 */
#include "platform/devices/device_language.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/scene.h"

namespace sj {
namespace {

struct LanguageCode {
  std::string_view Code;
  std::string_view Name;
};

// ISO 639-1 codes (and the old ones some systems still report) to the list's names.
constexpr LanguageCode kCodes[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},      {"eu", "Basque"},
    {"be", "Belarusian"},             {"bg", "Bulgarian"},   {"ca", "Catalan"},
    {"cs", "Czech"},                  {"da", "Danish"},      {"nl", "Dutch"},
    {"en", "English"},                {"et", "Estonian"},    {"fo", "Faroese"},
    {"fi", "Finnish"},                {"fr", "French"},      {"de", "German"},
    {"el", "Greek"},                  {"he", "Hebrew"},      {"iw", "Hebrew"},
    {"hu", "Hungarian"},              {"is", "Icelandic"},   {"id", "Indonesian"},
    {"in", "Indonesian"},             {"it", "Italian"},     {"ja", "Japanese"},
    {"ko", "Korean"},                 {"lv", "Latvian"},     {"lt", "Lithuanian"},
    {"nb", "Norwegian"},              {"nn", "Norwegian"},   {"no", "Norwegian"},
    {"pl", "Polish"},                 {"pt", "Portuguese"},  {"ro", "Romanian"},
    {"ru", "Russian"},                {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"sr", "SerboCroatian"},          {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},              {"es", "Spanish"},     {"sv", "Swedish"},
    {"th", "Thai"},                   {"tr", "Turkish"},     {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},             {"hi", "Hindi"},
};

// Each name used in kCodes also stands here with the same spelling; keep the two in step. Plain
// "Chinese" comes only from ParseLanguage, because a "zh" locale resolves to one of the two longer
// names.
constexpr std::string_view kNames[] = {
    "Afrikaans", "Arabic",     "Basque",        "Belarusian", "Bulgarian",  "Catalan",
    "Chinese",   "Czech",      "Danish",        "Dutch",      "English",    "Estonian",
    "Faroese",   "Finnish",    "French",        "German",     "Greek",      "Hebrew",
    "Hungarian", "Icelandic",  "Indonesian",    "Italian",    "Japanese",   "Korean",
    "Latvian",   "Lithuanian", "Norwegian",     "Polish",     "Portuguese", "Romanian",
    "Russian",   "SerboCroatian", "Slovak",     "Slovenian",  "Spanish",    "Swedish",
    "Thai",      "Turkish",    "Ukrainian",     "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Hindi", "Unknown"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char of UTF-8 text can hold.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Searches anywhere in the remainder, so "Hant-HK" and "TW.UTF-8" both match.
bool IsTraditionalChinese(std::string_view rest) {
  const std::string r = Lower(rest);
  for (std::string_view mark : {"hant", "tw", "hk", "mo"})
    if (r.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace

DeviceLanguageInfo& DeviceLanguage(Scene& scene) { return scene.PerScene<DeviceLanguageInfo>(); }

std::span<const std::string_view> LanguageNames() { return kNames; }

std::optional<std::string> LanguageForLocale(std::string_view locale) {
  const std::size_t cut = locale.find_first_of("_-.@");
  const std::string code = Lower(locale.substr(0, cut));
  // Without a separator `cut` is npos and `cut + 1` would wrap to 0, making the whole locale its
  // own remainder. "pt_BR.UTF-8" gives the code "pt" and the remainder "BR.UTF-8".
  const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : locale.substr(cut + 1);
  if (code == "zh") return std::string(IsTraditionalChinese(rest) ? "ChineseTraditional" : "ChineseSimplified");
  for (const LanguageCode& entry : kCodes)
    if (entry.Code == code) return std::string(entry.Name);
  return std::nullopt;
}

std::optional<std::string> ParseLanguage(std::string_view text) {
  const std::string lower = Lower(text);
  for (std::string_view name : LanguageNames())
    if (Lower(name) == lower && name != UNKNOWN_LANGUAGE) return std::string(name);
  return LanguageForLocale(text);
}

std::string ReadSystemLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string found(UNKNOWN_LANGUAGE);
  // SDL ends the array with an entry whose language is null, and the array itself is null on
  // failure; either way `found` keeps its initial value.
  for (const SDL_Locale* l = locales; l && l->language; ++l) {
    std::string locale = l->language;
    if (l->country) locale += std::string("_") + l->country;
    if (auto name = LanguageForLocale(locale)) {
      found = *name;
      break;
    }
  }
  SDL_free(locales);
  return found;
}

}  // namespace sj
