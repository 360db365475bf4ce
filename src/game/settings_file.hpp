#pragma once
// The player's switches, kept in settings.json in the data folder apart from the progress
// record: {"sound":true,"music":true,"vibration":true}. Written like the save file (a temporary
// file renamed over the old one); a file that cannot be used is kept aside with one warning and
// the switches start from their defaults.

#include <optional>
#include <string>
#include <string_view>

namespace ink::game {

struct GameSettings {
  bool sound = true;
  bool music = true;
  bool vibration = true;
  bool operator==(const GameSettings&) const = default;
};

inline constexpr const char* kSettingsFileName = "settings.json";

// The switches of a settings text, or why it cannot be used (not a JSON object, or a known key
// that is not true or false). Missing keys keep their defaults; unknown keys are ignored.
std::optional<GameSettings> ParseSettingsText(std::string_view text, std::string* error = nullptr);
std::string SettingsText(const GameSettings& settings);

// The switches stored at `path`: the defaults when there is no file, and when the file cannot
// be used (it is then renamed aside, with one warning naming both names).
GameSettings ReadSettingsFile(const std::string& path);
bool WriteSettingsFile(const std::string& path, const GameSettings& settings);

}  // namespace ink::game
