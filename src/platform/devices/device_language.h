// The device's language, named as the platform's language list spells it in English ("English",
// "Japanese", "ChineseSimplified"): the app reads the system's preferred locales (or takes
// --lang) and writes it into the scene; the localisation manager reads it and loads that table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sj {

class Scene;

// Named when the system says nothing the list knows (the "C" locale of a bare container).
inline constexpr std::string_view UNKNOWN_LANGUAGE = "Unknown";

struct DeviceLanguageInfo {
  std::string Name{UNKNOWN_LANGUAGE};
};

// The scene's device language; "Unknown" until the app writes it.
DeviceLanguageInfo& DeviceLanguage(Scene& scene);

// Every name of the platform's language list, "Unknown" last.
std::span<const std::string_view> LanguageNames();

// The language of a locale: an ISO 639 code with an optional country or script after '_' or
// '-' ("pt_BR", "zh-Hant", "ja"); Chinese is simplified unless the script or country says
// traditional. Nothing for a code the list does not know.
std::optional<std::string> LanguageForLocale(std::string_view locale);

// A language given by a person (--lang): a name of the list in any case ("japanese") or a
// locale ("ja_JP"). Nothing when it is neither.
std::optional<std::string> ParseLanguage(std::string_view text);

// The first of the system's preferred locales that names a known language (SDL's list, which on
// Linux is LANG, or LC_ALL when it is unset, followed by LANGUAGE), else "Unknown".
std::string ReadSystemLanguage();

}  // namespace sj
