// One language's texts by key, as read from assets/localization/<Language>.json: a JSON object
// whose members map keys to texts. The localisation manager loads one for the device language
// (and English beneath it, for whatever that table lacks or gets wrong).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sj {

class Log;

// Longest text a table may hold; a longer one is a mistake in the file, not a sentence.
inline constexpr std::size_t MAX_LOCALIZED_TEXT_LENGTH = 2000;

struct LanguageTable {
  std::map<std::string, std::string, std::less<>> Texts;

  // The text of `key`, or null when the table has none.
  const std::string* Find(std::string_view key) const;
  // Every text one after another, for baking the glyphs they need.
  std::string AllTexts() const;
};

// Reads a table from a file's bytes; `fileName` names it in log lines, which end with `outcome`
// (what the caller does about a fault). Text that is not JSON, or not an object, gives nothing; a
// member that is not a text is left out with a line naming the file and the key. Never throws.
std::optional<LanguageTable> ParseLanguageTable(std::string_view bytes, const std::string& fileName,
                                                std::string outcome, Log& log);

}  // namespace sj
