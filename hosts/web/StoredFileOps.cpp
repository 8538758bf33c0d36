/*
 * Passes file operations through to the POSIX ones, and copies a file into the key-value storage
 * when it is renamed into place. restore() is the way back: it writes the stored text out as a
 * file, so it has to run before the settings are read.
 */
#include "hosts/web/StoredFileOps.h"

#include "engine/files/Files.h"
#include "engine/storage/SettingsStore.h"

#include <cerrno>
#include <fstream>

namespace web {
namespace {
// As the settings store reads it: no settings file comes near this.
constexpr std::size_t kMaxStoredBytes = 16u << 20;
} // namespace

StoredFileOps::StoredFileOps(TextStorage& storage, std::string prefix)
    : storage_(storage), prefix_(std::move(prefix))
{
}

std::string StoredFileOps::keyOf(const std::filesystem::path& file) const
{
    // The folder is dropped: with the prefix "dayloop/", "/data/settings.json" is kept as
    // "dayloop/settings.json", and files of one name in two folders would share an entry.
    return prefix_ + file.filename().string();
}

int StoredFileOps::restore(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / engine::SettingsStore::kFileName;
    const std::optional<std::string> text = storage_.get(keyOf(file));
    if (!text)
        return 0;
    std::error_code ec;
    // Without the folder the stream cannot open, and the result is 0.
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << *text;
    return out.good() ? 1 : 0;
}

int StoredFileOps::create(const std::filesystem::path& file)
{
    return files_.create(file);
}
bool StoredFileOps::write(int fd, const char* data, std::size_t size)
{
    return files_.write(fd, data, size);
}
bool StoredFileOps::sync(int fd)
{
    return files_.sync(fd);
}
bool StoredFileOps::close(int fd)
{
    return files_.close(fd);
}
void StoredFileOps::remove(const std::filesystem::path& file)
{
    files_.remove(file);
}
void StoredFileOps::syncFolder(const std::filesystem::path& folder)
{
    files_.syncFolder(folder);
}

bool StoredFileOps::rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::string why;
    // Read before the rename takes the source away; the text is stored under the target's name.
    const std::optional<std::string> text = engine::readWholeFile(from, kMaxStoredBytes, why);
    if (!text) {
        errno = EIO;
        return false;
    }
    // The storage first: if it refuses, the old file stays in both places.
    if (!storage_.put(keyOf(to), *text, why)) {
        errno = ENOSPC;
        return false;
    }
    return files_.rename(from, to);
}

} // namespace web
