// The save file: key order and text form, round trips, forgiving and strict reading, keeping
// broken files aside, and atomic replacement.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/core/log.hpp"
#include "game/support/game_fixture.hpp"
#include "src/game/save_file.hpp"

namespace ink::game {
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
  d.UnlockedCharacters() = {0, 2147483647};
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

std::string Nested(int levels, char open = '[', char close = ']') {
  return std::string(static_cast<size_t>(levels), open) +
         std::string(static_cast<size_t>(levels), close);
}

// `inner` wrapped in `levels` objects {"a":...}.
std::string NestedObjects(int levels, const std::string& inner) {
  std::string text = inner;
  for (int i = 0; i < levels; ++i) text = R"({"a":)" + text + "}";
  return text;
}

// Reads `path` expecting one warning that names it and `reason`; returns that line.
std::string ReadExpectingOneWarning(const std::string& path, const std::string& reason) {
  log::SetQuiet(true);
  LogCapture capture;
  const PlayerData d = ReadSaveFile(path);
  log::SetQuiet(false);
  EXPECT_EQ(d, PlayerData());
  if (capture.Lines().size() != 1u) {
    ADD_FAILURE() << capture.Lines().size() << " log lines";
    return {};
  }
  EXPECT_EQ(capture.Count("[warning] save file " + path), 1) << capture.Lines()[0];
  EXPECT_EQ(capture.Count(reason), 1) << capture.Lines()[0];
  return capture.Lines()[0];
}

// Texts that are not a usable record: each one is kept aside and play starts anew.
TEST(SaveFile, UnusableFilesAreKeptAsideWithOneWarning) {
  const std::string level = R"("level" is not a whole number from 0 to 2147483645)";
  const std::string tooDeep = "nested more than 64 levels deep";
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"level\":1", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"level":"3"})", level},
      {R"({"level":1.5})", level},
      {R"({"level":2147483648})", level},
      // A level the game cannot play: no layout "Levels/Level-1", no room to count a win.
      {R"({"level":-1})", level},
      {R"({"level":-2147483648})", level},
      {R"({"level":2147483646})", level},
      {R"({"level":2147483647})", level},
      {R"({"coins":"many"})", R"("coins" is not a finite number)"},
      // Beyond the double range: refused by the parser itself.
      {R"({"coins":1e400})", "not valid JSON"},
      {R"({"coins":-1e400})", "not valid JSON"},
      {R"({"tutorial":1})", R"("tutorial" is not true or false)"},
      {R"({"unlockedWeapons":[1,"2"]})",
       R"("unlockedWeapons" is not an array of whole numbers from 0 to 2147483647)"},
      {R"({"unlockedWeapons":[0,-1]})",
       R"("unlockedWeapons" is not an array of whole numbers from 0 to 2147483647)"},
      {R"({"unlockedCharacters":[-4]})",
       R"("unlockedCharacters" is not an array of whole numbers from 0 to 2147483647)"},
      {R"({"unlockedCharacters":{}})",
       R"("unlockedCharacters" is not an array of whole numbers from 0 to 2147483647)"},
      // Nothing may follow the object, a NUL byte included.
      {std::string("{\"level\":1}\0garbage", 19), "not valid JSON: a NUL byte at offset 11"},
      {std::string("{\"level\":1}\0", 12), "not valid JSON: a NUL byte at offset 11"},
      {R"({"level":1} x)", "not valid JSON"},
      {R"({"level":1}{})", "not valid JSON"},
      // Nesting: the record and 64 arrays in an unknown key is one level too many; far deeper
      // values once overflowed the stack when the record was copied.
      {R"({"x":)" + Nested(64) + "}", tooDeep},
      {NestedObjects(64, "[]"), tooDeep},
      {R"({"x":)" + Nested(100000) + "}", tooDeep},
      {R"({"x":)" + Nested(100000, '{', '}') + "}", "not valid JSON"},
      {Nested(100000), tooDeep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    TempFolder dir;
    const std::string path = dir / "inkforge.dat";
    WriteText(path, c.text);
    ReadExpectingOneWarning(path, c.reason);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(path + ".bad"), c.text);
  }
}

// The edges of what is usable: each of these texts reads into a record that is written and read
// back unchanged.
TEST(SaveFile, UsableEdgesReadAndWriteBack) {
  const struct {
    std::string text;
    std::function<bool(const PlayerData&)> holds;
  } cases[] = {
      {R"({"level":2147483645})",
       [](const PlayerData& d) { return d.Level() == PlayerData::kMaxLevel; }},
      {R"({"level":0,"unlockedWeapons":[0,2147483647]})",
       [](const PlayerData& d) {
         return d.UnlockedWeapons() == std::vector<int>{0, 2147483647};
       }},
      // White space may follow the object (an editor's last line break).
      {"{\"level\":3}\n\t \r\n", [](const PlayerData& d) { return d.Level() == 3; }},
      // Exactly the deepest nesting: the record and 63 arrays, or 63 objects.
      {R"({"x":)" + Nested(63) + "}",
       [](const PlayerData& d) { return d.UnknownKeys().at("x").dump() == Nested(63); }},
      {NestedObjects(63, "[]"),
       [](const PlayerData& d) {
         return d.UnknownKeys().at("a").dump() == NestedObjects(62, "[]");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const SaveTextResult first = ParseSaveText(c.text);
    ASSERT_TRUE(first.data) << first.error;
    EXPECT_TRUE(c.holds(*first.data));
    const SaveTextResult second = ParseSaveText(SaveText(*first.data));
    ASSERT_TRUE(second.data) << second.error;
    EXPECT_EQ(*second.data, *first.data);
  }
}

// Only a regular file is read: anything else in its place is kept aside without being read, and
// start-up neither blocks (a FIFO) nor reads without end (a device).
TEST(SaveFile, WhatIsNotARegularFileOfBoundedSizeIsKeptAside) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* reason;
    std::function<bool(const std::filesystem::path&)> keptAs;
  } cases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "it is not a regular file",
       [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
      {"a link to /dev/zero",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "it is not a regular file",
       [](const std::filesystem::path& p) { return std::filesystem::is_symlink(p); }},
      {"a link to /dev/null",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
       "it is not a regular file",
       [](const std::filesystem::path& p) { return std::filesystem::is_symlink(p); }},
      {"a file one byte over the limit",
       [](const std::string& path) {
         // Spaces around a valid record: only the size is wrong.
         std::string text(kMaxSaveFileBytes + 1, ' ');
         text.replace(0, 2, "{}");
         WriteText(path, text);
       },
       "it is larger than 16 MiB",
       [](const std::filesystem::path& p) {
         return std::filesystem::file_size(p) == kMaxSaveFileBytes + 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string path = dir / "inkforge.dat";
    c.make(path);
    ReadExpectingOneWarning(path, c.reason);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_TRUE(c.keptAs(path + ".bad"));
  }
}

TEST(SaveFile, AFileOfExactlyTheLimitAndALinkToARecordAreRead) {
  TempFolder dir;
  std::string text(kMaxSaveFileBytes, ' ');
  text.replace(0, 11, R"({"level":6})");
  WriteText(dir / "big.dat", text);
  EXPECT_EQ(ReadSaveFile(dir / "big.dat").Level(), 6);

  WriteText(dir / "record.dat", R"({"level":8})");
  std::filesystem::create_symlink(dir / "record.dat", dir / "inkforge.dat");
  EXPECT_EQ(ReadSaveFile(dir / "inkforge.dat").Level(), 8);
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

// Repeated breakage keeps the five newest files and deletes older ones, whatever else lies in the
// folder.
TEST(SaveFile, OnlyTheNewestBrokenFilesAreKept) {
  TempFolder dir;
  const std::string path = dir / "inkforge.dat";
  WriteText(dir / "inkforge.dat.bad.notes", "not ours");
  WriteText(dir / "other.dat.bad", "not ours");
  log::SetQuiet(true);
  for (int i = 0; i < 8; ++i) {
    WriteText(path, "broken " + std::to_string(i));
    ReadSaveFile(path);
  }
  log::SetQuiet(false);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"inkforge.dat.bad.3", "inkforge.dat.bad.4",
                                             "inkforge.dat.bad.5", "inkforge.dat.bad.6",
                                             "inkforge.dat.bad.7", "inkforge.dat.bad.notes",
                                             "other.dat.bad"}));
  EXPECT_EQ(ReadText(path + ".bad.3"), "broken 3");
  EXPECT_EQ(ReadText(path + ".bad.7"), "broken 7");
  // Numbering goes on above the highest kept, never back to a freed name.
  WriteText(path, "broken 8");
  log::SetQuiet(true);
  ReadSaveFile(path);
  log::SetQuiet(false);
  EXPECT_EQ(ReadText(path + ".bad.8"), "broken 8");
  EXPECT_FALSE(std::filesystem::exists(path + ".bad.3"));
  EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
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
  // The next load clears the leftover away.
  EXPECT_FALSE(std::filesystem::exists(temporary));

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
}  // namespace ink::game
