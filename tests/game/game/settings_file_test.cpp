// settings.json: the switches round-trip, missing keys keep their defaults, and a file that
// cannot be used is kept aside with one warning while the game starts from the defaults.

#include "src/game/settings_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "support/temp_folder.hpp"

namespace ink::game {
namespace {

// Takes the settings reader and writer through real files, with a temporary folder for each test
// or case so that no leftovers carry over. The first test goes from no file to a written one, then
// parses bare text. The second plants each bad text and checks the result, the log and the disk.
TEST(SettingsFileTest, SwitchesRoundTripAndMissingKeysKeepTheirDefaults) {
  const test::TempFolder folder;
  const std::string path = folder / kSettingsFileName;
  EXPECT_EQ(ReadSettingsFile(path), GameSettings{});  // no file yet
  const GameSettings changed{.sound = false, .music = true, .vibration = false};
  ASSERT_TRUE(WriteSettingsFile(path, changed));
  EXPECT_EQ(ReadSettingsFile(path), changed);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // The unknown "language" key is ignored, and the absent sound and vibration stay true.
  EXPECT_EQ(ParseSettingsText(R"({"music":false,"language":"en"})"),
            (GameSettings{.sound = true, .music = false, .vibration = true}));
}

TEST(SettingsFileTest, AnUnusableFileIsKeptAsideWithOneWarningAndDefaultsAreUsed) {
  struct Case {
    std::string text;
    const char* why;
  };
  // The last text needs its explicit length: 15 characters of JSON, a NUL and "junk" make 20.
  // Without it the string would end at the NUL and be valid JSON.
  const Case cases[] = {
      {"{\"sound\":fal", "not valid JSON"},
      {"[true, false]", "not a JSON object"},
      {R"({"sound":"off"})", "\"sound\" is not true or false"},
      {std::string("{\"music\":false}\0junk", 20), "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const test::TempFolder folder;
    const std::string path = folder / kSettingsFileName;
    test::WriteText(path, c.text);
    std::vector<std::string> warnings;
    const int id = log::AddListener([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    EXPECT_EQ(ReadSettingsFile(path), GameSettings{});
    // Removed before the ASSERT below, which can leave the test early, because the listener holds
    // a reference to this pass's warnings.
    log::RemoveListener(id);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(test::ReadText(path + ".bad"), c.text);  // nothing lost
  }
}

}  // namespace
}  // namespace ink::game
