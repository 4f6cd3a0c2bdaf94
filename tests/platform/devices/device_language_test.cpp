/*
 * Checks how a locale string or a typed name becomes a language name. The pure functions
 * LanguageForLocale and ParseLanguage are tested on plain strings, ReadSystemLanguage on
 * environment variables the test sets itself. Those variables belong to the whole process, so the
 * fixture clears them before each test and restores them afterwards.
 */
#include "platform/devices/device_language.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace sj {
namespace {

struct Locale {
  const char* Text;
  const char* Language;  // "" for none
};

class LanguageForLocaleTest : public testing::TestWithParam<Locale> {};

TEST_P(LanguageForLocaleTest, NamesTheLanguageOfTheList) {
  const std::optional<std::string> language = LanguageForLocale(GetParam().Text);
  EXPECT_EQ(language.value_or(""), GetParam().Language);
}

// GoogleTest wants unique names made of letters, digits and underscores. The index makes them
// unique and the other characters are dropped: "pt_BR" becomes "Locale1ptBR" and the empty text
// just "Locale15".
std::string LocaleName(const testing::TestParamInfo<Locale>& info) {
  std::string name = "Locale" + std::to_string(info.index);
  for (const char* c = info.param.Text; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageForLocaleTest,
    testing::Values(Locale{"fr", "French"}, Locale{"pt_BR", "Portuguese"}, Locale{"en_US.UTF-8", "English"},
                    Locale{"DE-at", "German"}, Locale{"ja_JP", "Japanese"}, Locale{"ko", "Korean"},
                    Locale{"zh_CN", "ChineseSimplified"}, Locale{"zh", "ChineseSimplified"},
                    Locale{"zh-Hans-SG", "ChineseSimplified"}, Locale{"zh_TW", "ChineseTraditional"},
                    Locale{"zh-Hant", "ChineseTraditional"}, Locale{"tr_TR", "Turkish"},
                    Locale{"nb_NO", "Norwegian"}, Locale{"C", ""}, Locale{"POSIX", ""}, Locale{"", ""},
                    Locale{"xx_YY", ""}),
    LocaleName);

TEST(ParseLanguage, TakesANameInAnyCaseOrALocale) {
  EXPECT_EQ(ParseLanguage("japanese").value_or(""), "Japanese");
  EXPECT_EQ(ParseLanguage("ChineseSimplified").value_or(""), "ChineseSimplified");
  EXPECT_EQ(ParseLanguage("ru_RU").value_or(""), "Russian");
  EXPECT_FALSE(ParseLanguage("Unknown")) << "not a language one can choose";
  EXPECT_FALSE(ParseLanguage("Klingon"));
  EXPECT_FALSE(ParseLanguage(""));
}

// The real system read, driven by the variables it follows on Linux.
class SystemLanguageTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // The value is copied because unsetenv may invalidate the pointer from getenv. An absent
      // variable is kept as nullopt, so that TearDown can tell it from one set to an empty string.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(SystemLanguageTest, FollowsThePreferredLocales) {
  setenv("LANG", "it_IT.UTF-8", 1);
  EXPECT_EQ(ReadSystemLanguage(), "Italian");
  unsetenv("LANG");
  // LANGUAGE is a colon-separated list in order of preference: xx_XX is passed over and ja_JP wins
  // before en_US is reached.
  setenv("LANGUAGE", "xx_XX:ja_JP:en_US", 1);
  EXPECT_EQ(ReadSystemLanguage(), "Japanese") << "the first locale the list knows";
}

TEST_F(SystemLanguageTest, ABareContainerIsUnknown) {
  // The C locale names no language, and the encoding after the dot does not change that.
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(ReadSystemLanguage(), UNKNOWN_LANGUAGE);
}

}  // namespace
}  // namespace sj
