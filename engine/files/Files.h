#pragma once
// Asset lookup. Names are relative to the asset root: a bare name or a name with a folder is tried
// under the root first and then under each search path in the order they were added.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The whole regular file at `path`, read in large blocks. A file over `maxBytes` fails, so a huge
// or endless one cannot eat the memory. On failure `why` says what went wrong.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& why);

class Files {
public:
    static Files& instance();

    void setRoot(std::filesystem::path root); // clears the search paths
    const std::filesystem::path& root() const { return root_; }
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The full path of an existing file, or nothing (also reported through log::missing).
    std::optional<std::filesystem::path> fullPath(const std::string& name) const;
    // Whether `name` would reach outside the asset folders (absolute, "..", a NUL): never found.
    static bool escapesRoot(const std::string& name);
    // Same, without reporting: for probing.
    std::optional<std::filesystem::path> find(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

private:
    std::filesystem::path root_ = ".";
    std::vector<std::string> searchPaths_;
};

} // namespace engine
