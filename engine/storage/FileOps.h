#pragma once
// The file operations the settings store writes its file with, one call each, so that a test can
// see their order: create the temporary file, write it, sync it to the disk, close it, rename it
// over the old file, sync the folder. `posix()` is the real file system; a test puts a recording
// one in its place (SettingsStore::setFileOps). Each call returns false (or -1) with errno set
// when it fails.

#include <cstddef>
#include <filesystem>

namespace engine {

class FileOps {
public:
    virtual ~FileOps() = default;

    // Opens `file` for writing, made or emptied; returns the descriptor or -1.
    virtual int create(const std::filesystem::path& file) = 0;
    // Writes all of `size` bytes.
    virtual bool write(int fd, const char* data, std::size_t size) = 0;
    // Waits until what was written is on the disk.
    virtual bool sync(int fd) = 0;
    virtual bool close(int fd) = 0;
    // Replaces `to` with `from` in one step.
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void remove(const std::filesystem::path& file) = 0;
    // Makes a rename in `folder` survive a power cut; failure is not worth reporting.
    virtual void syncFolder(const std::filesystem::path& folder) = 0;

    static FileOps& posix();
};

} // namespace engine
