#pragma once
// The save file: the progress record as one compact JSON object, keys in the record's order.
// Reading is forgiving about what it does not know (missing keys take their defaults, unknown
// keys are kept) and strict about what it does (a known key with a value of the wrong type, or
// one the game cannot play, makes the file unusable). Writing goes through a temporary file that
// replaces the old one in one rename, so a crash mid-save leaves either the old or the new file,
// never half of one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "src/game/player_data.hpp"

namespace ink::game {

// Limits of a usable save file. A record is well under a kilobyte; the bounds only keep a
// damaged or hostile file from exhausting memory or the stack.
inline constexpr size_t kMaxSaveFileBytes = size_t{16} << 20;
// Levels of objects and arrays, the record itself included.
inline constexpr int kMaxSaveNesting = 64;
// How many broken files KeepAside keeps beside the save file.
inline constexpr int kKeptAsideFiles = 5;

struct SaveTextResult {
  std::optional<PlayerData> data;  // empty when the text is unusable
  std::string error;               // why, when it is
};

// The record of a save file's text. Never throws. The text is unusable when it is not exactly one
// JSON object (white space aside: a NUL byte or anything else after it counts), when it nests
// deeper than kMaxSaveNesting, when a known key has a value of the wrong type, or when a value
// cannot be played: a level outside 0..PlayerData::kMaxLevel or a negative id in a list.
SaveTextResult ParseSaveText(std::string_view text);
// The compact JSON text of a record: the 22 known keys in order, then the unknown ones.
std::string SaveText(const PlayerData& data);
Json SaveJson(const PlayerData& data);

// The record stored at `path`; a new record when there is no file. Only a regular file of at most
// kMaxSaveFileBytes is read, opened without blocking so that a FIFO cannot hold up start-up.
// Anything else, and a file that cannot be read or parsed, is renamed aside (see KeepAside) with
// one warning, or left where it is with the warning when it cannot be moved; a new record is
// returned. Removes the temporary file of a save that was cut short; creates no file at `path`.
PlayerData ReadSaveFile(const std::string& path);
// Replaces the file at `path` by the record's text atomically; false, with a warning naming the
// file, when it cannot be written (the old file is then left as it was).
bool WriteSaveFile(const std::string& path, const PlayerData& data);

// The two steps of WriteSaveFile. The first writes and syncs `path` + ".tmp" and returns its
// name (empty, with a warning, on failure); the second renames it over `path`.
std::string WriteTemporarySaveFile(const std::string& path, std::string_view text);
bool ReplaceSaveFile(const std::string& temporaryPath, const std::string& path);

// Renames a broken file to path + ".bad", then ".bad.1", ".bad.2"...: each one numbered above the
// highest already there, so the highest number is the newest. Of these only the kKeptAsideFiles
// newest are kept; older ones are deleted (a folder only when it is empty), so that a file that
// breaks again and again cannot fill the data folder. Returns the new name, empty when the
// rename failed.
std::string KeepAside(const std::string& path);

}  // namespace ink::game
