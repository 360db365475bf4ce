// The save file: key order and text form, round trips, forgiving and strict reading, keeping
// broken files aside, and atomic replacement.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "game/support/game_fixture.hpp"
#include "src/game/save_file.hpp"

namespace ink {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

constexpr const char* kNewRecordText =
    R"({"level":0,"coins":0.0,"tutorial":true,"powerLevel":0,"healthLevel":0,"offlineLevel":0,)"
    R"("giftUnlockedPercent":0.0,"gdprConfirmed":false,"analyticsOn":true,"advertisingOn":true,)"
    R"("consentApplied":false,"removeAds":false,"playerConsent":true,"watchInter":0,)"
    R"("watchReward":0,"clickInter":0,"clickReward":0,"charactertId":0,"colorIndex":0,)"
    R"("weaponId":-1,"unlockedWeapons":[],"unlockedCharacters":[]})";

PlayerData EveryFieldChanged() {
  PlayerData d;
  d.Level() = 7;
  d.Coins() = 12.5f;
  d.Tutorial() = false;
  d.powerLevel = 2;
  d.healthLevel = 3;
  d.offlineLevel = 4;
  d.GiftUnlockedPercent() = 0.1f;
  d.GDPRConfirmed() = true;
  d.AnalyticsOn() = false;
  d.AdvertisingOn() = false;
  d.ConsentApplied() = true;
  d.RemoveAds() = true;
  d.PlayerConsent() = false;
  d.WatchInter() = 5;
  d.WatchReward() = 6;
  d.ClickInter() = 7;
  d.ClickReward() = 8;
  d.CharactertId() = 9;
  d.ColorIndex() = 10;
  d.WeaponId() = 11;
  d.UnlockedWeapons() = {1, 2, 3};
  d.UnlockedCharacters() = {-4, 2147483647};
  return d;
}

TEST(SaveFile, NewRecordIsWrittenCompactWithAllKeysInOrder) {
  EXPECT_EQ(SaveText(PlayerData()), kNewRecordText);
}

TEST(SaveFile, RoundTripKeepsEveryFieldAndFloatsReadBackExactly) {
  TempFolder dir;
  const PlayerData saved = EveryFieldChanged();
  ASSERT_TRUE(WriteSaveFile(dir / "inkforge.dat", saved));
  EXPECT_EQ(ReadSaveFile(dir / "inkforge.dat"), saved);
  // Short decimal forms, not the double expansion of the float.
  EXPECT_NE(ReadText(dir / "inkforge.dat").find(R"("giftUnlockedPercent":0.1,)"),
            std::string::npos);
}

TEST(SaveFile, LoadingWithoutAFileGivesDefaultsAndCreatesNothing) {
  TempFolder dir;
  const PlayerData d = ReadSaveFile(dir / "inkforge.dat");
  EXPECT_EQ(d.Level(), 0);
  EXPECT_EQ(d.Coins(), 0.0f);
  EXPECT_TRUE(d.Tutorial());
  EXPECT_TRUE(d.AnalyticsOn());
  EXPECT_TRUE(d.AdvertisingOn());
  EXPECT_TRUE(d.PlayerConsent());
  EXPECT_EQ(d.WeaponId(), -1);
  EXPECT_TRUE(d.UnlockedWeapons().empty());
  EXPECT_TRUE(d.UnlockedCharacters().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(SaveFile, MissingKeysTakeDefaultsAndUnknownKeysSurviveASave) {
  TempFolder dir;
  WriteText(dir / "inkforge.dat", R"({"zeta":{"a":[1,2]},"level":3,"alpha":"x","coins":4})");
  PlayerData d = ReadSaveFile(dir / "inkforge.dat");
  EXPECT_EQ(d.Level(), 3);
  EXPECT_EQ(d.Coins(), 4.0f);  // an integer is a valid number for a float field
  EXPECT_EQ(d.WeaponId(), -1);
  EXPECT_TRUE(d.PlayerConsent());
  d.Level() = 4;
  ASSERT_TRUE(WriteSaveFile(dir / "inkforge.dat", d));
  const std::string text = ReadText(dir / "inkforge.dat");
  // Known keys first, in their order, then the unknown ones in the order the file had them.
  EXPECT_EQ(text.rfind(R"({"level":4,"coins":4.0,)", 0), 0u) << text;
  EXPECT_NE(text.find(R"("unlockedCharacters":[],"zeta":{"a":[1,2]},"alpha":"x"})"),
            std::string::npos)
      << text;
}

// Texts that are not a usable record: each one is kept aside and play starts anew.
TEST(SaveFile, UnusableFilesAreKeptAsideWithOneWarning) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"level\":1", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"level":"3"})", "\"level\" is not a 32-bit integer"},
      {R"({"level":1.5})", "\"level\" is not a 32-bit integer"},
      {R"({"level":2147483648})", "\"level\" is not a 32-bit integer"},
      {R"({"coins":"many"})", "\"coins\" is not a number"},
      {R"({"tutorial":1})", "\"tutorial\" is not true or false"},
      {R"({"unlockedWeapons":[1,"2"]})", "\"unlockedWeapons\" is not an array of 32-bit integers"},
      {R"({"unlockedCharacters":{}})", "\"unlockedCharacters\" is not an array of 32-bit integers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder dir;
    const std::string path = dir / "inkforge.dat";
    WriteText(path, c.text);
    log::SetQuiet(true);
    LogCapture capture;
    const PlayerData d = ReadSaveFile(path);
    log::SetQuiet(false);
    EXPECT_EQ(d, PlayerData());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Count("[warning] save file " + path), 1);
    EXPECT_EQ(capture.Count(c.reason), 1) << capture.Lines()[0];
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(path + ".bad"), c.text);
  }
}

TEST(SaveFile, EachBrokenFileGetsItsOwnName) {
  TempFolder dir;
  const std::string path = dir / "inkforge.dat";
  log::SetQuiet(true);
  for (const char* text : {"first", "second", "third"}) {
    WriteText(path, text);
    ReadSaveFile(path);
  }
  log::SetQuiet(false);
  EXPECT_EQ(ReadText(path + ".bad"), "first");
  EXPECT_EQ(ReadText(path + ".bad.1"), "second");
  EXPECT_EQ(ReadText(path + ".bad.2"), "third");
}

TEST(SaveFile, AFolderInPlaceOfTheFileIsMovedAside) {
  TempFolder dir;
  const std::string path = dir / "inkforge.dat";
  std::filesystem::create_directories(path);
  log::SetQuiet(true);
  LogCapture capture;
  EXPECT_EQ(ReadSaveFile(path), PlayerData());
  log::SetQuiet(false);
  EXPECT_EQ(capture.Count("it is a folder"), 1);
  EXPECT_TRUE(std::filesystem::is_directory(path + ".bad"));
  // The next save can then write the file.
  EXPECT_TRUE(WriteSaveFile(path, PlayerData()));
  EXPECT_EQ(ReadText(path), kNewRecordText);
}

TEST(SaveFile, ACrashBetweenWritingAndRenamingLeavesTheOldFile) {
  TempFolder dir;
  const std::string path = dir / "inkforge.dat";
  PlayerData old;
  old.Level() = 2;
  ASSERT_TRUE(WriteSaveFile(path, old));
  const std::string oldText = ReadText(path);

  PlayerData next = old;
  next.Level() = 3;
  // The process dies after the temporary file is complete, before the rename.
  const std::string temporary = WriteTemporarySaveFile(path, SaveText(next));
  ASSERT_FALSE(temporary.empty());
  EXPECT_EQ(ReadText(path), oldText);
  EXPECT_EQ(ReadSaveFile(path).Level(), 2);

  // The next save writes over the leftover and replaces the file whole.
  next.Level() = 4;
  ASSERT_TRUE(WriteSaveFile(path, next));
  EXPECT_EQ(ReadSaveFile(path).Level(), 4);
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(SaveFile, AnUnwritableFolderLeavesTheOldFileAndWarns) {
  TempFolder dir;
  const std::string path = dir / "missing-folder/inkforge.dat";
  log::SetQuiet(true);
  LogCapture capture;
  EXPECT_FALSE(WriteSaveFile(path, PlayerData()));
  log::SetQuiet(false);
  EXPECT_EQ(capture.Count("[warning] save file " + path + " cannot be written"), 1);
}

TEST(SaveFile, HugeNumbersForFloatsAreHeldInRange) {
  const SaveTextResult r = ParseSaveText(R"({"coins":1e300,"giftUnlockedPercent":-1e300})");
  ASSERT_TRUE(r.data);
  EXPECT_EQ(r.data->Coins(), std::numeric_limits<float>::max());
  EXPECT_EQ(r.data->GiftUnlockedPercent(), -std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace ink
