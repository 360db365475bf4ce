#include <gtest/gtest.h>

#include "run_inkforge.hpp"

namespace ink::e2e {
namespace {

TEST(CommandLineTest, VersionBadOptionsAndMissingContent) {
  const RunResult version = RunInkforge("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("inkforge ", 0), 0u) << version.out;
  EXPECT_EQ(CountLines(version.out), 1);

  struct Case {
    const char* args;
    int exitCode;
    const char* mentions;
  };
  const Case cases[] = {
      {"--no-such-option", 2, "--no-such-option"},
      {"--headless --frames many", 2, "--frames"},
      {"--headless --frames 5 --seconds 1", 2, "--seconds"},
      {"--headless --test-level -4", 2, "--test-level"},
      {"--headless --test-level abc", 2, "--test-level"},
      {"--headless --content /nonexistent/inkforge-content", 1, "/nonexistent/inkforge-content"},
      {"--headless --input /nonexistent/script.jsonl", 1, "/nonexistent/script.jsonl"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunInkforge(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << ": " << r.err;
    EXPECT_EQ(CountLines(r.err), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST(CommandLineTest, NoDisplayWithoutHeadlessSaysHowToRunHeadless) {
  const RunResult r = RunInkforge("--frames 1");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(CountLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ink::e2e
