#pragma once
// What the game needs from the platform besides the window: the app's version string and its
// persistent per-user data folder.

#include <string>

namespace ink::platform {

// "0.1.0": the version of the build (from the project version).
const std::string& AppVersion();
// The platform's per-user data folder for the app (e.g. ~/.local/share/inkforge), created when
// missing, as SDL gives it; "." when the platform gives none.
std::string DefaultDataFolder();
// Makes sure a folder exists; false (and a warning naming it) when it cannot be created.
bool EnsureFolder(const std::string& folder);

}  // namespace ink::platform
