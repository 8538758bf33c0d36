/*
 * Finds asset files by name under a root folder and its search paths, and reads them whole into
 * memory. readText asks fullPath, which logs a failed lookup, and fullPath asks find, which fails
 * quietly. readWholeFile then loads the path up to a size limit and gives the reason for a failure
 * in `why`. Nothing is cached, so each lookup asks the file system again.
 */
#include "engine/files/Files.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// No picture, sound or document of the game comes near this.
constexpr std::size_t kMaxAssetSize = 64u << 20;

} // namespace

// Asset names come from node files and game tables; none may reach outside the asset folders.
bool Files::escapesRoot(const std::string& name)
{
    // A C path ends at the first NUL, so the file opened would not be the one whose name was
    // checked.
    if (name.find('\0') != std::string::npos)
        return true;
    fs::path path(name);
    if (path.has_root_path())
        return true;
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused even though it stays
    // inside.
    return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

namespace {

std::optional<fs::path> fileUnder(const fs::path& folder, const std::string& name)
{
    fs::path candidate = folder / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec))
        return candidate;
    return std::nullopt;
}

} // namespace

Files& Files::instance()
{
    static Files files;
    return files;
}

void Files::setRoot(std::filesystem::path root)
{
    root_ = std::move(root);
    // Search paths belong to a root, so they have to be added after it is set.
    searchPaths_.clear();
}

void Files::addSearchPath(const std::string& path)
{
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end())
        searchPaths_.push_back(path);
}

std::optional<std::filesystem::path> Files::find(const std::string& name) const
{
    if (name.empty() || escapesRoot(name))
        return std::nullopt;
    if (auto found = fileUnder(root_, name))
        return found;
    // The root comes first, then the folders in the order added; the first match hides later files
    // of the same name.
    for (const auto& searchPath : searchPaths_)
        if (auto found = fileUnder(root_ / searchPath, name))
            return found;
    return std::nullopt;
}

std::optional<std::filesystem::path> Files::fullPath(const std::string& name) const
{
    if (escapesRoot(name))
        log::error("asset \"" + name + "\": absolute names and \"..\" are not allowed");
    auto found = find(name);
    if (!found)
        log::missing("asset " + name);
    return found;
}

std::optional<std::string> readWholeFile(const fs::path& path, std::size_t maxBytes, std::string& why)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = "not a regular file";
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string data;
    char buffer[65536];
    std::size_t n;
    // One byte past the limit is enough to know the file is too large.
    while (data.size() <= maxBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, n);
    // Asked before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        why = "read error";
        return std::nullopt;
    }
    // A file of exactly maxBytes passes, one byte more fails. Reading in blocks, data can run up
    // to 65536 bytes past the limit before this.
    if (data.size() > maxBytes) {
        why = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> Files::readText(const std::string& name) const
{
    auto path = fullPath(name);
    if (!path)
        return std::nullopt;
    std::string why;
    auto text = readWholeFile(*path, kMaxAssetSize, why);
    if (!text)
        log::error("asset " + name + ": cannot read " + path->string() + ": " + why);
    return text;
}

} // namespace engine
