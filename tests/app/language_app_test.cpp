// The language a run plays in: the system's preferred one, or --lang, and English for a language
// the game has no table for; a --lang that names no language is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include "app/app_options.h"
#include "app/app_support.h"

namespace sj {
namespace {

class LanguageAppTest : public testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir(); }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  // A short headless run of the game scene with the locale variables given.
  std::string Run(const std::string& environment, const std::string& flags, int* status = nullptr) {
    std::string output;
    const int code = test::RunCommand("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES " + environment + " " +
                                          SPRINGJAB_BINARY + " --headless --scene game --frames 2 --data-dir " +
                                          dir + " " + flags,
                                      output);
    if (status) *status = code;
    return output;
  }

  std::string dir;
};

TEST_F(LanguageAppTest, TheSystemLanguageIsPlayedAndLangOverridesIt) {
  EXPECT_NE(Run("LANG=fr_FR.UTF-8", "").find("Localization: French"), std::string::npos);
  const std::string japanese = Run("LANG=fr_FR.UTF-8", "--lang ja");
  EXPECT_NE(japanese.find("Localization: Japanese"), std::string::npos) << japanese;
}

TEST_F(LanguageAppTest, ALanguageWithoutATablePlaysInEnglish) {
  const std::string output = Run("LANG=C.UTF-8", "--lang Finnish");
  EXPECT_NE(output.find("no table for Finnish"), std::string::npos) << output;
  EXPECT_NE(output.find("Localization: English"), std::string::npos) << output;
}

TEST_F(LanguageAppTest, ALangThatNamesNoLanguageIsAnError) {
  int status = 0;
  const std::string output = Run("LANG=C.UTF-8", "--lang Klingon", &status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(output.find("--lang needs a language name"), std::string::npos) << output;
  EXPECT_EQ(ParseAppOptions({"--lang", "pt_BR"}).options.lang, "Portuguese");
}

}  // namespace
}  // namespace sj
