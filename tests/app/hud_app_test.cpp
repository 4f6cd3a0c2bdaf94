// The display in a headless run: with the perfect cohort the bot's throws charge the meter, it
// presses the perfect button when it shows, and the perfect throw lands a blow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_support.h"

namespace sj {
namespace {

TEST(HudAppTest, ThePerfectCohortFiresAPerfectPunchThatHits) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string output;
  test::RunCommand(std::string(SPRINGJAB_BINARY) +
                       " --headless --scene game --autoplay --cohort perfect --frames 4000" +
                       " --data-dir " + dir,
                   output);
  std::system(("rm -rf " + dir).c_str());
  const auto ready = output.find("perfect: ready");
  ASSERT_NE(ready, std::string::npos) << output;
  const auto fired = output.find("perfect: fired", ready);
  ASSERT_NE(fired, std::string::npos) << output;
  const auto thrown = output.find("perfect: throw", fired);
  ASSERT_NE(thrown, std::string::npos) << output.substr(fired);
  EXPECT_NE(output.find("hit: ", thrown), std::string::npos) << "a blow after the perfect throw:\n"
                                                             << output.substr(thrown);
}

}  // namespace
}  // namespace sj
