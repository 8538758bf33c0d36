/*
 * Carries out the store's file steps as direct POSIX calls, leaving errno for the caller to
 * report. The descriptor from create belongs to the caller, who must close it even after a failed
 * write or sync.
 */
#include "engine/storage/FileOps.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

class PosixFileOps final : public FileOps {
public:
    int create(const std::filesystem::path& file) override
    {
        return ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }

    bool write(int fd, const char* data, std::size_t size) override
    {
        while (size > 0) {
            // The system may take only part: if 60 of 100 bytes go, the next turn writes 40 from
            // data + 60.
            const ssize_t n = ::write(fd, data, size);
            if (n < 0) {
                // A signal came before any byte was written, so the same range is tried again.
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool sync(int fd) override { return ::fsync(fd) == 0; }
    bool close(int fd) override { return ::close(fd) == 0; }

    bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }

    void remove(const std::filesystem::path& file) override { ::unlink(file.c_str()); }

    void syncFolder(const std::filesystem::path& folder) override
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
};

} // namespace

FileOps& FileOps::posix()
{
    // Built on the first call and shared by later ones; it holds no state.
    static PosixFileOps ops;
    return ops;
}

} // namespace engine
