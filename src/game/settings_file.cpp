/*
 * Turns the switches into a small JSON object and back, with one table tying each key to its
 * member so that reading and writing cover the same keys. Reading gives defaults when nothing
 * exists at the path; otherwise it gives the parsed switches, or moves the file aside and gives
 * defaults. Writing borrows the save file's two steps.
 */
#include "src/game/settings_file.hpp"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/json.hpp"
#include "engine/core/log.hpp"
#include "src/game/save_file.hpp"

namespace ink::game {
namespace {

// Three switches take a few dozen bytes; anything far larger is not a settings file.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

struct Switch {
  const char* key;
  bool GameSettings::*member;
};
constexpr Switch kSwitches[] = {
    {"sound", &GameSettings::sound},
    {"music", &GameSettings::music},
    {"vibration", &GameSettings::vibration},
};

}  // namespace

std::optional<GameSettings> ParseSettingsText(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<GameSettings> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The parser takes a NUL byte as the end of its input, so without this check an object followed
  // by a NUL and junk would pass.
  if (text.find('\0') != std::string_view::npos) return fail("not valid JSON");
  const Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("not a JSON object");
  GameSettings settings;
  for (const Switch& s : kSwitches) {
    auto it = j.find(s.key);
    if (it == j.end()) continue;
    // One bad known key rejects the whole text: {"sound":false,"music":1} gives no settings at
    // all, not sound off with the rest at defaults.
    if (!it->is_boolean()) return fail(std::string("\"") + s.key + "\" is not true or false");
    settings.*s.member = it->get<bool>();
  }
  return settings;
}

std::string SettingsText(const GameSettings& settings) {
  Json j = Json::object();
  for (const Switch& s : kSwitches) j[s.key] = settings.*s.member;
  return j.dump();
}

GameSettings ReadSettingsFile(const std::string& path) {
  ::unlink((path + ".tmp").c_str());  // a write cut short; the file itself is whole
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return {};
  std::string error;
  // Checked before opening, because opening a FIFO for reading would block until a writer came.
  if (!std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
  } else if (std::filesystem::file_size(path, ec) > kMaxSettingsBytes) {
    // A size that cannot be read ends up here too, since file_size then returns the largest
    // uintmax_t.
    error = "larger than a settings file can be";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one leaves the stream good and is turned
    // down by the parser instead.
    if (!in) {
      error = "cannot be read";
    } else if (auto settings = ParseSettingsText(text.str(), &error)) {
      return *settings;
    }
  }
  const std::string aside = KeepAside(path);
  if (aside.empty()) {
    log::Warning("settings file {} is unusable ({}) and could not be moved aside; using defaults",
                 path, error);
  } else {
    log::Warning("settings file {} is unusable ({}); kept as {}; using defaults", path, error,
                 aside);
  }
  return {};
}

bool WriteSettingsFile(const std::string& path, const GameSettings& settings) {
  const std::string temporary = WriteTemporarySaveFile(path, SettingsText(settings));
  // An empty name means the temporary file was not written, so the rename is skipped and the old
  // file stays.
  return !temporary.empty() && ReplaceSaveFile(temporary, path);
}

}  // namespace ink::game
