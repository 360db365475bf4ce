#include "src/game/save_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <variant>
#include <vector>

#include "engine/core/log.hpp"

namespace ink::game {

// The table of known keys, in file order, with the field each one fills.
struct PlayerDataCodec {
  using Member = std::variant<int PlayerData::*, float PlayerData::*, bool PlayerData::*,
                              std::vector<int> PlayerData::*>;
  struct Key {
    const char* name;
    Member member;
    // The values the game can play, of an integer or of each entry of a list.
    int64_t min = INT32_MIN;
    int64_t max = INT32_MAX;
  };
  static const std::array<Key, 22>& Keys() {
    static const std::array<Key, 22> keys{{
        {"level", &PlayerData::level, 0, PlayerData::kMaxLevel},
        {"coins", &PlayerData::coins},
        {"tutorial", &PlayerData::tutorial},
        {"powerLevel", &PlayerData::powerLevel},
        {"healthLevel", &PlayerData::healthLevel},
        {"offlineLevel", &PlayerData::offlineLevel},
        {"giftUnlockedPercent", &PlayerData::giftUnlockedPercent},
        {"gdprConfirmed", &PlayerData::gdprConfirmed},
        {"analyticsOn", &PlayerData::analyticsOn},
        {"advertisingOn", &PlayerData::advertisingOn},
        {"consentApplied", &PlayerData::consentApplied},
        {"removeAds", &PlayerData::removeAds},
        {"playerConsent", &PlayerData::playerConsent},
        {"watchInter", &PlayerData::watchInter},
        {"watchReward", &PlayerData::watchReward},
        {"clickInter", &PlayerData::clickInter},
        {"clickReward", &PlayerData::clickReward},
        {"charactertId", &PlayerData::charactertId},
        {"colorIndex", &PlayerData::colorIndex},
        {"weaponId", &PlayerData::weaponId},
        // Ids of the weapon catalogue and of the characters, which start at 0.
        {"unlockedWeapons", &PlayerData::unlockedWeapons, 0},
        {"unlockedCharacters", &PlayerData::unlockedCharacters, 0},
    }};
    return keys;
  }
  static const Key* Find(std::string_view name) {
    for (const Key& key : Keys())
      if (name == key.name) return &key;
    return nullptr;
  }
};

namespace {

using Key = PlayerDataCodec::Key;

// A JSON integer within the key's range.
std::optional<int> ReadInt(const Json& j, const Key& key) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(key.max)) return std::nullopt;
    return static_cast<int>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < key.min || v > key.max) return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

// Any finite JSON number; values beyond the float range are held at its ends.
std::optional<float> ReadFloat(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

// A float as the double with the shortest decimal form that reads back as the same float, so
// that 0.1f is written as 0.1 rather than 0.10000000149011612.
double FloatForJson(float value) {
  return std::stod(fmt::format("{}", value));
}

// Sets the field of `key` from `value`; false when the value has the wrong type.
bool ReadKey(PlayerData& data, const Key& key, const Json& value) {
  return std::visit(
      [&](auto member) -> bool {
        using Field = std::remove_reference_t<decltype(data.*member)>;
        if constexpr (std::is_same_v<Field, int>) {
          auto v = ReadInt(value, key);
          if (!v) return false;
          data.*member = *v;
        } else if constexpr (std::is_same_v<Field, float>) {
          auto v = ReadFloat(value);
          if (!v) return false;
          data.*member = *v;
        } else if constexpr (std::is_same_v<Field, bool>) {
          if (!value.is_boolean()) return false;
          data.*member = value.get<bool>();
        } else {
          if (!value.is_array()) return false;
          std::vector<int> list;
          list.reserve(value.size());
          for (const Json& entry : value) {
            auto v = ReadInt(entry, key);
            if (!v) return false;
            list.push_back(*v);
          }
          data.*member = std::move(list);
        }
        return true;
      },
      key.member);
}

std::string ExpectedType(const Key& key) {
  const bool anyInt = key.min == INT32_MIN && key.max == INT32_MAX;
  switch (key.member.index()) {
    case 0:
      return anyInt ? "a 32-bit integer"
                    : fmt::format("a whole number from {} to {}", key.min, key.max);
    case 1:
      return "a finite number";
    case 2:
      return "true or false";
    default:
      return anyInt ? "an array of 32-bit integers"
                    : fmt::format("an array of whole numbers from {} to {}", key.min, key.max);
  }
}

struct SaveFileBytes {
  bool missing = false;  // no file at all: not an error
  std::string text;
  std::string error;  // why the file cannot be used, when it cannot
};

// Reads a regular file of at most kMaxSaveFileBytes. The file is opened without blocking, so a
// FIFO in its place is seen for what it is instead of waiting for a writer; the type is then
// checked on the open file, so it cannot change in between.
SaveFileBytes ReadSaveBytes(const std::string& path) {
  SaveFileBytes file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      file.missing = true;
    else
      file.error = fmt::format("it cannot be opened ({})", std::strerror(errno));
    return file;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    file.error = fmt::format("it cannot be read ({})", std::strerror(errno));
  } else if (S_ISDIR(info.st_mode)) {
    file.error = "it is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    file.error = "it is not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > kMaxSaveFileBytes) {
    file.error = fmt::format("it is larger than {} MiB", kMaxSaveFileBytes >> 20);
  } else {
    // One byte more than the limit tells a file that grew after fstat.
    file.text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t size = 0;
    while (file.error.empty() && size <= kMaxSaveFileBytes) {
      if (size == file.text.size())
        file.text.resize(std::min(file.text.size() * 2, kMaxSaveFileBytes + 1));
      const ssize_t n = ::read(fd, file.text.data() + size, file.text.size() - size);
      if (n == 0) break;
      if (n < 0) {
        if (errno != EINTR)
          file.error = fmt::format("it cannot be read ({})", std::strerror(errno));
        continue;
      }
      size += static_cast<size_t>(n);
    }
    if (file.error.empty() && size > kMaxSaveFileBytes)
      file.error = fmt::format("it is larger than {} MiB", kMaxSaveFileBytes >> 20);
    file.text.resize(size);
  }
  ::close(fd);
  return file;
}

// The files KeepAside made for `path`, by number: path.bad is 0, path.bad.N is N.
std::vector<std::pair<uint64_t, std::filesystem::path>> KeptAsideFiles(
    const std::filesystem::path& path) {
  std::vector<std::pair<uint64_t, std::filesystem::path>> found;
  const std::string prefix = path.filename().string() + ".bad";
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.empty()) {
      found.emplace_back(0, it->path());
      continue;
    }
    // ".N" with N a plain decimal of at most nine digits; other names are not ours.
    if (rest.size() < 2 || rest.size() > 10 || rest[0] != '.' || rest[1] == '0') continue;
    uint64_t number = 0;
    const auto [stop, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), number);
    if (error == std::errc() && stop == rest.data() + rest.size())
      found.emplace_back(number, it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

Json SaveJson(const PlayerData& data) {
  Json j = Json::object();
  for (const auto& key : PlayerDataCodec::Keys()) {
    std::visit(
        [&](auto member) {
          using Field = std::remove_cvref_t<decltype(data.*member)>;
          if constexpr (std::is_same_v<Field, float>) {
            j[key.name] = FloatForJson(data.*member);
          } else {
            j[key.name] = data.*member;
          }
        },
        key.member);
  }
  for (auto it = data.UnknownKeys().begin(); it != data.UnknownKeys().end(); ++it)
    j[it.key()] = it.value();
  return j;
}

std::string SaveText(const PlayerData& data) {
  return SaveJson(data).dump();
}

SaveTextResult ParseSaveText(std::string_view text) {
  // The parser takes a NUL byte for the end of the text, which would let `{...}\0junk` pass.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    return {std::nullopt, fmt::format("not valid JSON: a NUL byte at offset {}", nul)};
  // Nesting is bounded while parsing: a value that opens too deep is dropped at once, so nothing
  // that copies, writes or destroys the record later recurses deeper than the bound.
  bool tooDeep = false;
  const Json::parser_callback_t limitNesting = [&tooDeep](int depth, Json::parse_event_t event,
                                                          Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxSaveNesting) tooDeep = true;
    return !tooDeep;
  };
  Json j = Json::parse(text.begin(), text.end(), limitNesting, /*allow_exceptions=*/false);
  if (tooDeep)
    return {std::nullopt, fmt::format("nested more than {} levels deep", kMaxSaveNesting)};
  if (j.is_discarded()) return {std::nullopt, "not valid JSON"};
  if (!j.is_object()) return {std::nullopt, "not a JSON object"};
  PlayerData data;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (const auto* key = PlayerDataCodec::Find(it.key())) {
      if (!ReadKey(data, *key, it.value()))
        return {std::nullopt, fmt::format("\"{}\" is not {}", key->name, ExpectedType(*key))};
    } else {
      data.UnknownKeys()[it.key()] = std::move(it.value());
    }
  }
  return {std::move(data), {}};
}

std::string KeepAside(const std::string& path) {
  auto kept = KeptAsideFiles(path);
  uint64_t number = kept.empty() ? 0 : kept.back().first + 1;
  auto nameOf = [&](uint64_t n) {
    return n == 0 ? path + ".bad" : fmt::format("{}.bad.{}", path, n);
  };
  // A rename replaces what is at the target (even an empty folder): never aim at a name in use.
  std::error_code ec;
  while (std::filesystem::exists(nameOf(number), ec) ||
         std::filesystem::is_symlink(nameOf(number), ec))
    ++number;
  std::string target = nameOf(number);
  std::filesystem::rename(path, target, ec);
  if (ec) return {};
  kept = KeptAsideFiles(path);
  for (size_t i = 0; i + kKeptAsideFiles < kept.size(); ++i)
    std::filesystem::remove(kept[i].second, ec);  // a folder with contents stays
  return target;
}

PlayerData ReadSaveFile(const std::string& path) {
  // A save killed between writing and renaming leaves its temporary file; the save file itself
  // is still whole, and the next save would write the temporary file anew.
  ::unlink((path + ".tmp").c_str());
  SaveFileBytes file = ReadSaveBytes(path);
  if (file.missing) return PlayerData();
  std::string error = std::move(file.error);
  if (error.empty()) {
    SaveTextResult result = ParseSaveText(file.text);
    if (result.data) return std::move(*result.data);
    error = std::move(result.error);
  }
  const std::string aside = KeepAside(path);
  if (aside.empty()) {
    log::Warning(
        "save file {} is unusable ({}) and could not be moved aside; starting a new record", path,
        error);
  } else {
    log::Warning("save file {} is unusable ({}); kept as {}; starting a new record", path, error,
                 aside);
  }
  return PlayerData();
}

std::string WriteTemporarySaveFile(const std::string& path, std::string_view text) {
  std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::Warning("save file {} cannot be written ({})", path, std::strerror(errno));
    return {};
  }
  const char* data = text.data();
  size_t left = text.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    log::Warning("save file {} cannot be written ({})", path, std::strerror(error));
    ::unlink(temporary.c_str());
    return {};
  }
  return temporary;
}

bool ReplaceSaveFile(const std::string& temporaryPath, const std::string& path) {
  if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    log::Warning("save file {} cannot be replaced ({})", path, std::strerror(errno));
    ::unlink(temporaryPath.c_str());
    return false;
  }
  // Make the rename itself durable: sync the folder that holds the file.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteSaveFile(const std::string& path, const PlayerData& data) {
  const std::string temporary = WriteTemporarySaveFile(path, SaveText(data));
  return !temporary.empty() && ReplaceSaveFile(temporary, path);
}

}  // namespace ink::game
