#include "src/game/save_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "engine/core/log.hpp"

namespace ink {

// The table of known keys, in file order, with the field each one fills.
struct PlayerDataCodec {
  using Member = std::variant<int PlayerData::*, float PlayerData::*, bool PlayerData::*,
                              std::vector<int> PlayerData::*>;
  struct Key {
    const char* name;
    Member member;
  };
  static const std::array<Key, 22>& Keys() {
    static const std::array<Key, 22> keys{{
        {"level", &PlayerData::level},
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
        {"unlockedWeapons", &PlayerData::unlockedWeapons},
        {"unlockedCharacters", &PlayerData::unlockedCharacters},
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

std::optional<int> ReadInt(const Json& j) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<int>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

// Any JSON number; values beyond the float range are held at its ends.
std::optional<float> ReadFloat(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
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
bool ReadKey(PlayerData& data, const PlayerDataCodec::Key& key, const Json& value) {
  return std::visit(
      [&](auto member) -> bool {
        using Field = std::remove_reference_t<decltype(data.*member)>;
        if constexpr (std::is_same_v<Field, int>) {
          auto v = ReadInt(value);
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
            auto v = ReadInt(entry);
            if (!v) return false;
            list.push_back(*v);
          }
          data.*member = std::move(list);
        }
        return true;
      },
      key.member);
}

const char* ExpectedType(const PlayerDataCodec::Key& key) {
  switch (key.member.index()) {
    case 0:
      return "a 32-bit integer";
    case 1:
      return "a number";
    case 2:
      return "true or false";
    default:
      return "an array of 32-bit integers";
  }
}

std::string ReadWholeFile(const std::string& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "it is a folder";
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) error = "it cannot be read";
  return text.str();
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
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return {std::nullopt, "not valid JSON"};
  if (!j.is_object()) return {std::nullopt, "not a JSON object"};
  PlayerData data;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (const auto* key = PlayerDataCodec::Find(it.key())) {
      if (!ReadKey(data, *key, it.value()))
        return {std::nullopt, fmt::format("\"{}\" is not {}", key->name, ExpectedType(*key))};
    } else {
      data.UnknownKeys()[it.key()] = it.value();
    }
  }
  return {std::move(data), {}};
}

std::string KeepAside(const std::string& path) {
  std::error_code ec;
  std::string target = path + ".bad";
  for (int n = 1; std::filesystem::exists(target, ec) || std::filesystem::is_symlink(target, ec);
       ++n)
    target = path + ".bad." + std::to_string(n);
  std::filesystem::rename(path, target, ec);
  return ec ? std::string() : target;
}

PlayerData ReadSaveFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return PlayerData();
  std::string error;
  const std::string text = ReadWholeFile(path, error);
  if (error.empty()) {
    SaveTextResult result = ParseSaveText(text);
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

}  // namespace ink
