#include "engine/platform/platform.hpp"

#include <SDL.h>

#include <filesystem>

#include "engine/core/log.hpp"

namespace ink::platform {

const std::string& AppVersion() {
  static const std::string version = INKFORGE_VERSION;
  return version;
}

std::string DefaultDataFolder() {
  // SDL's preference path is the per-user data folder ($XDG_DATA_HOME/inkforge on Linux, the
  // app's internal storage on Android); it creates the folder.
  char* path = SDL_GetPrefPath("", "inkforge");
  if (!path) return ".";
  std::string folder(path);
  SDL_free(path);
  return folder;  // the engine drops the trailing separator when it takes the folder
}

bool EnsureFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    log::Warning("data folder {} cannot be created", folder);
    return false;
  }
  return true;
}

}  // namespace ink::platform
