#include "hosts/desktop/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace desktop {
namespace {
constexpr const char* kAppFolder = "dayloop";

bool usable(const char* value) { return value && value[0] == '/'; }
} // namespace

std::filesystem::path dataFolderFrom(const char* xdgDataHome, const char* home)
{
    if (usable(xdgDataHome))
        return std::filesystem::path(xdgDataHome) / kAppFolder;
    if (usable(home))
        return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
    return {};
}

std::filesystem::path userDataFolder()
{
    const char* home = std::getenv("HOME");
    if (!usable(home)) {
        // A service or a bare `env -i` run may have no HOME; the account still has one.
        if (const passwd* account = ::getpwuid(::getuid()))
            home = account->pw_dir;
    }
    return dataFolderFrom(std::getenv("XDG_DATA_HOME"), home);
}

} // namespace desktop
