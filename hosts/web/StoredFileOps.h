#pragma once
// The settings file kept in the browser's storage. The settings store writes its temporary file
// and renames it over the old one as anywhere (in the page's in-memory file system); the rename
// also puts the whole new file into the storage, in one step, before it replaces the old one, so
// that a reload at any moment finds the old settings or the new, never a part of them. When the
// storage refuses (full, or switched off), the rename fails: the store keeps its values and tries
// again later, as on a full disk.

#include "engine/storage/FileOps.h"

#include <filesystem>
#include <optional>
#include <string>

namespace web {

// A store of whole texts by key (the page's localStorage).
class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // Replaces the text at `key` in one step; false (with `why`) when the storage refuses.
    virtual bool put(const std::string& key, const std::string& text, std::string& why) = 0;
};

class StoredFileOps final : public engine::FileOps {
public:
    // Files are kept under `prefix` + their name ("dayloop/settings.json").
    StoredFileOps(TextStorage& storage, std::string prefix);

    // Puts every file the storage holds for `folder`'s settings into it, before the store opens
    // it; returns how many (0 or 1: the settings file).
    int restore(const std::filesystem::path& folder);

    int create(const std::filesystem::path& file) override;
    bool write(int fd, const char* data, std::size_t size) override;
    bool sync(int fd) override;
    bool close(int fd) override;
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void remove(const std::filesystem::path& file) override;
    void syncFolder(const std::filesystem::path& folder) override;

private:
    std::string keyOf(const std::filesystem::path& file) const;

    TextStorage& storage_;
    std::string prefix_;
    engine::FileOps& files_ = engine::FileOps::posix();
};

} // namespace web
