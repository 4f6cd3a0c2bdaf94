/*
 * Turns a file's bytes into a table of texts by key and looks texts up in it; what the reader
 * noted is logged on failure and success alike.
 */
#include "game/localization/language_table.h"

#include "platform/core/data_reader.h"
#include "platform/core/log.h"

namespace sj {

const std::string* LanguageTable::Find(std::string_view key) const {
  const auto it = Texts.find(key);
  return it == Texts.end() ? nullptr : &it->second;
}

std::string LanguageTable::AllTexts() const {
  std::string all;
  for (const auto& [key, text] : Texts) all += text;
  return all;
}

std::optional<LanguageTable> ParseLanguageTable(std::string_view bytes, const std::string& fileName,
                                                std::string outcome, Log& log) {
  DataReader reader(fileName, std::move(outcome));
  if (!reader.Parse(bytes) || !reader.Root().Object()) {
    reader.LogTo(log);
    return std::nullopt;
  }
  LanguageTable table;
  for (const DataField& member : reader.Root().Members()) {
    std::optional<std::string> text = member.Text({0, MAX_LOCALIZED_TEXT_LENGTH});
    // A member without a usable text is skipped, not stored empty: the localisation manager lays
    // this table over the English one, and an empty entry would hide the English text.
    if (text) table.Texts.insert_or_assign(member.Key(), std::move(*text));
  }
  reader.LogTo(log);
  return table;
}

}  // namespace sj
