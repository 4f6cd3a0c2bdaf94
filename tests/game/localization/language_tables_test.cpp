// The shipped language tables: every one reads cleanly and has exactly English's keys, with the
// same {0} markers, so no screen shows a blank or a number-less text in any language.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "game/localization/language_table.h"
#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"
#include "platform/devices/device_language.h"

namespace sj {
namespace {

// Failures are reported with EXPECT because gtest's ASSERT macros need a function returning void.
// A file that cannot be read is parsed as empty text and ends as an empty table, so the caller
// always gets a value.
LanguageTable Read(const std::filesystem::path& file, Log& log) {
  std::string problem;
  const std::optional<std::string> bytes = ReadDataFile(file, problem);
  EXPECT_TRUE(bytes) << file << ": " << problem;
  std::optional<LanguageTable> table = ParseLanguageTable(bytes.value_or(""), DataFileName(file), "left out", log);
  EXPECT_TRUE(table) << file;
  return table.value_or(LanguageTable{});
}

// A set drops order and repeats, so a translation may move its markers: "{1} of {0}" and "{0}:
// {1}, {0}" both give {0} and {1}.
std::set<std::string> Markers(const std::string& text) {
  static const std::regex marker(R"(\{\d+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(LocalizationTables, EveryTableHasEnglishsKeysAndMarkers) {
  const std::filesystem::path folder = AssetsDirectory() / "localization";
  Log log;
  // The capture starts before the first read, so it also sees complaints about the English table.
  LogCapture capture(log);
  const LanguageTable english = Read(folder / "English.json", log);
  ASSERT_FALSE(english.Texts.empty());
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++tables;
    const std::string language = entry.path().stem().string();
    EXPECT_EQ(ParseLanguage(language), language) << "a file named after a language of the list";
    const LanguageTable table = Read(entry.path(), log);
    for (const auto& [key, text] : english.Texts) {
      const std::string* own = table.Find(key);
      // Stops the test here, because the next lines read through the pointer.
      ASSERT_TRUE(own) << language << " lacks " << key;
      EXPECT_FALSE(own->empty()) << language << ": " << key;
      EXPECT_EQ(Markers(*own), Markers(text)) << language << ": " << key;
    }
    // The reverse direction: the loop above finds missing keys, this one finds extra ones.
    for (const auto& [key, text] : table.Texts) EXPECT_TRUE(english.Find(key)) << language << " has " << key;
  }
  // English is counted too, as the loop visits it like any other file.
  EXPECT_GE(tables, 11);
  // gtest evaluates the streamed message only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

}  // namespace
}  // namespace sj
