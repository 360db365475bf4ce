#pragma once
// The save file: the progress record as one compact JSON object, keys in the record's order.
// Reading is forgiving about what it does not know (missing keys take their defaults, unknown
// keys are kept) and strict about what it does (a known key with a value of the wrong type makes
// the file unusable). Writing goes through a temporary file that replaces the old one in one
// rename, so a crash mid-save leaves either the old or the new file, never half of one.

#include <optional>
#include <string>
#include <string_view>

#include "src/game/player_data.hpp"

namespace ink {

struct SaveTextResult {
  std::optional<PlayerData> data;  // empty when the text is unusable
  std::string error;               // why, when it is
};

// The record of a save file's text. Never throws.
SaveTextResult ParseSaveText(std::string_view text);
// The compact JSON text of a record: the 22 known keys in order, then the unknown ones.
std::string SaveText(const PlayerData& data);
Json SaveJson(const PlayerData& data);

// The record stored at `path`; a new record when there is no file. A file that cannot be read
// or parsed is renamed aside (see KeepAside) with one warning, and a new record returned.
// Creates no file at `path`.
PlayerData ReadSaveFile(const std::string& path);
// Replaces the file at `path` by the record's text atomically; false, with a warning naming the
// file, when it cannot be written (the old file is then left as it was).
bool WriteSaveFile(const std::string& path, const PlayerData& data);

// The two steps of WriteSaveFile. The first writes and syncs `path` + ".tmp" and returns its
// name (empty, with a warning, on failure); the second renames it over `path`.
std::string WriteTemporarySaveFile(const std::string& path, std::string_view text);
bool ReplaceSaveFile(const std::string& temporaryPath, const std::string& path);

// Renames a broken file to path + ".bad", or ".bad.1", ".bad.2"... the first name not yet taken.
// Returns the new name, empty when the rename failed.
std::string KeepAside(const std::string& path);

}  // namespace ink
