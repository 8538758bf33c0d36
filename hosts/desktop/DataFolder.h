#pragma once
// Where the desktop game keeps its settings: the user's data folder by the XDG rules,
// $XDG_DATA_HOME/dayloop, or ~/.local/share/dayloop when that is unset, empty or not absolute.

#include <filesystem>

namespace desktop {

// From the two environment values (either may be null). Empty when neither gives a folder.
std::filesystem::path dataFolderFrom(const char* xdgDataHome, const char* home);

// From this process's environment, falling back to the account's home folder.
std::filesystem::path userDataFolder();

} // namespace desktop
