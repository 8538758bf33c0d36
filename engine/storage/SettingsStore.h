#pragma once
// The persistent key-value store (bool, int, float, string by key) in one file of the app's data
// folder. Writes mark the store dirty; the director flushes at most once a frame, and the hosts
// flush when the app goes to the background and before the process exits. A flush writes a
// temporary file and renames it over the old one, so a crash never leaves half a file. A damaged
// file is set aside (renamed with a ".damaged" suffix; earlier ones move along to ".damaged.1" up
// to ".damaged.3"), logged in one line, and the store starts from defaults. A member the store
// cannot hold (null, array, object, a number out of range however big) is skipped with its own
// line (the first few; the rest counted in one) while the other members are kept; that file is
// set aside as well, and the store is dirty so that the next flush writes the good values back.
// A byte-order mark at the start is skipped. The file is written through FileOps,
// which a test may replace to see the order of the calls.
//
// A getter whose key holds another type converts:
//   getBool:   int or float -> nonzero; string "true" / "false"
//   getInt:    bool -> 0 / 1; float -> nearest int (clamped to the int range); string holding
//              exactly a decimal integer
//   getFloat:  bool -> 0 / 1; int -> float; string holding exactly a finite number
//   getString: bool, int, float -> the same text as the "set" event (true, 12, 0.5)
// Anything else gives the fallback.
//
// Values that could not be written back (a NaN or infinite float, a key or string that is not
// UTF-8) are refused with an error line and leave the store unchanged. A write that does not
// change the stored value leaves the store clean.

#include "engine/storage/FileOps.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
public:
    using Entry = std::variant<bool, int, float, std::string>;

    static SettingsStore& instance();

    // Points the store at `folder` (created if missing) and loads its file; earlier contents are
    // dropped. Without a folder the store lives in memory only.
    void open(const std::filesystem::path& folder);
    void close(); // flushes, then forgets the folder and every value

    // Reads look a key up without copying it.
    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;

    // Each write emits the event "set KEY VALUE" (true/false, decimal numbers, strings as they are).
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool has(std::string_view key) const;
    // Forgets a key, so reads give the caller's default again.
    void remove(const std::string& key);
    bool dirty() const { return dirty_; }
    // Writes the file if anything changed since the last flush. Returns false when writing failed
    // (the values stay in memory and the store stays dirty). A failure is reported once; the next
    // one that follows it is not, until a write has gone through again.
    bool flush();
    // The once-a-frame flush: after a failed write (a full disk, a read-only folder) the tries
    // come at a falling rate, every 1, 2, 4 ... up to kMaxFramesBetweenTries frames.
    void flushIfDue();
    static constexpr int kMaxFramesBetweenTries = 1024;

    std::filesystem::path filePath() const;
    // The file operations flushes use (not owned; must outlive their use); nullptr: the real ones.
    void setFileOps(FileOps* ops) { files_ = ops ? ops : &FileOps::posix(); }
    static constexpr const char* kFileName = "settings.json";

private:
    void set(const std::string& key, Entry value);

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> values_;
    bool dirty_ = false;
    int failedWrites_ = 0;   // since the last write that went through
    int framesToNextTry_ = 0;
    FileOps* files_ = &FileOps::posix();
};

} // namespace engine
