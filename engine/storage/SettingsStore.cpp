#include "engine/storage/SettingsStore.h"

#include "engine/base/Jansson.h"
#include "engine/files/Files.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <jansson.h>

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Settings are a handful of small values; a file this big is not one we wrote.
constexpr std::size_t kMaxFileSize = 16u << 20;
constexpr const char* kDamagedSuffix = ".damaged";
// A file of many numbers out of range is damaged past repair.
constexpr int kMaxMarkedNumbers = 64;
// The member of the object that stands in for a number out of range (no settings key holds it).
constexpr const char* kNumberMark = "\x01number";

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// After Jansson refused a number as too big, puts {"\x01number": "TOKEN"} in its place; false
// when the fault is another one.
bool markOversizedNumber(std::string& text, const json_error_t& error)
{
    const std::string_view why = error.text;
    if (why.find("overflow") == std::string_view::npos && why.find("too big") == std::string_view::npos)
        return false;
    // The error comes at or just past the end of the number.
    std::size_t end = std::min<std::size_t>(std::size_t(std::max(error.position, 0)), text.size());
    while (end > 0 && !isNumberChar(text[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && isNumberChar(text[start - 1]))
        --start;
    if (start == end)
        return false;
    const std::string token = text.substr(start, end - start);
    text.replace(start, end - start, "{\"\\u0001number\": \"" + token + "\"}");
    return true;
}

// The number text a marked value stands for, or nullptr.
const char* markedNumber(json_t* value)
{
    if (json_object_size(value) != 1)
        return nullptr;
    json_t* number = json_object_get(value, kNumberMark);
    return json_is_string(number) ? json_string_value(number) : nullptr;
}
constexpr const char* kTempSuffix = ".tmp";


std::string floatText(float value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The double whose shortest decimal form is the float's shortest form, so the file says 0.1 rather
// than 0.100000001490116; falls back to the exact value if that would not read back the same.
double jsonDouble(float value)
{
    std::string text = floatText(value);
    double shortest = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), shortest);
    if (result.ec == std::errc() && static_cast<float>(shortest) == value)
        return shortest;
    return value;
}

std::string entryText(const SettingsStore::Entry& entry)
{
    if (auto* b = std::get_if<bool>(&entry))
        return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&entry))
        return std::to_string(*i);
    if (auto* f = std::get_if<float>(&entry))
        return floatText(*f);
    return std::get<std::string>(entry);
}

// Log lines stay on one line whatever bytes a damaged file or a key holds.
std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool isUtf8(const std::string& text)
{
    JanssonPtr probe(json_stringn(text.data(), text.size()));
    return probe != nullptr;
}

const char* typeName(const json_t* value)
{
    switch (json_typeof(value)) {
    case JSON_OBJECT: return "an object";
    case JSON_ARRAY: return "an array";
    case JSON_NULL: return "null";
    case JSON_STRING: return "a string";
    case JSON_INTEGER: return "an integer";
    case JSON_REAL: return "a real";
    case JSON_TRUE:
    case JSON_FALSE: return "a bool";
    }
    return "unknown";
}

} // namespace

SettingsStore& SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

void SettingsStore::open(const std::filesystem::path& folder)
{
    folder_ = folder;
    values_.clear();
    dirty_ = false;
    failedWrites_ = 0;
    framesToNextTry_ = 0;
    if (folder_.empty())
        return;

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        log::error("settings: cannot create folder " + folder_.string() + ": " + ec.message());

    const fs::path file = filePath();
    if (!fs::exists(fs::symlink_status(file, ec)))
        return; // first run

    // Whatever goes wrong below ends in one line: what, where, why, and what became of the file.
    const fs::path damaged = fs::path(file.string() + kDamagedSuffix);
    auto setAside = [&]() -> std::string {
        std::error_code renameError;
        fs::rename(file, damaged, renameError);
        if (renameError)
            return "could not set it aside as " + damaged.filename().string() + " (" +
                   renameError.message() + ")";
        return "set aside as " + damaged.filename().string();
    };
    auto reportDamaged = [&](const std::string& why) {
        std::string fate = setAside();
        log::error("settings: " + file.string() + ": " + printable(why) + "; " + fate +
                   ", starting from defaults");
    };

    std::string why;
    const std::optional<std::string> read = readWholeFile(file, kMaxFileSize, why);
    if (!read) {
        reportDamaged(why);
        return;
    }
    const std::string& data = *read;
    // Text never holds a raw NUL; the parser would stop reading there and take a partial file.
    if (auto nul = data.find('\0'); nul != std::string::npos) {
        const auto line = 1 + std::count(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        reportDamaged("line " + std::to_string(line) + ": a NUL byte");
        return;
    }
    json_error_t error;
    std::string text = data;
    JanssonPtr root(json_loadb(text.data(), text.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &error));
    // A number Jansson cannot hold (1e400, a 30-digit integer) would lose the whole file: it is
    // taken as a marked value instead, so that only its own key is skipped.
    for (int marked = 0; !root && marked < kMaxMarkedNumbers && markOversizedNumber(text, error); ++marked)
        root.reset(json_loadb(text.data(), text.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &error));
    if (!root) {
        reportDamaged("line " + std::to_string(error.line) + ", column " + std::to_string(error.column) +
                      ": " + error.text);
        return;
    }
    if (!json_is_object(root.get())) {
        reportDamaged(std::string("the top level is ") + typeName(root.get()) + ", not an object");
        return;
    }

    std::vector<std::string> skipped;
    for (void* it = json_object_iter(root.get()); it; it = json_object_iter_next(root.get(), it)) {
        std::string name(json_object_iter_key(it), json_object_iter_key_len(it));
        json_t* value = json_object_iter_value(it);
        switch (json_typeof(value)) {
        case JSON_TRUE:
        case JSON_FALSE:
            values_[name] = json_is_true(value);
            continue;
        case JSON_INTEGER: {
            json_int_t i = json_integer_value(value);
            if (i >= INT_MIN && i <= INT_MAX) {
                values_[name] = static_cast<int>(i);
                continue;
            }
            skipped.push_back("key \"" + printable(name) + "\": integer " + std::to_string(i) +
                              " is out of range");
            continue;
        }
        case JSON_REAL: {
            // Checked before the cast: a double beyond the float range does not convert.
            const double d = json_real_value(value);
            if (std::fabs(d) <= FLT_MAX) {
                values_[name] = static_cast<float>(d);
                continue;
            }
            skipped.push_back("key \"" + printable(name) + "\": number is out of range");
            continue;
        }
        case JSON_STRING:
            values_[name] = std::string(json_string_value(value), json_string_length(value));
            continue;
        case JSON_OBJECT:
            if (const char* number = markedNumber(value)) {
                skipped.push_back("key \"" + printable(name) + "\": number " + number + " is out of range");
                continue;
            }
            [[fallthrough]];
        default:
            skipped.push_back("key \"" + printable(name) + "\" is " + typeName(value) +
                              ", not a bool, number or string");
            continue;
        }
    }
    if (skipped.empty())
        return;

    // Keep the original for inspection, and write the good values back at the next flush so a
    // crash before then cannot lose them.
    std::string fate = setAside();
    for (const auto& line : skipped)
        log::error("settings: " + file.string() + ": " + line + "; skipped, file " + fate);
    dirty_ = true;
}

void SettingsStore::close()
{
    flush();
    folder_.clear();
    values_.clear();
    dirty_ = false;
}

bool SettingsStore::has(const std::string& key) const { return values_.count(key) != 0; }

bool SettingsStore::getBool(const std::string& key, bool fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const Entry& entry = it->second;
    if (auto* b = std::get_if<bool>(&entry))
        return *b;
    if (auto* i = std::get_if<int>(&entry))
        return *i != 0;
    if (auto* f = std::get_if<float>(&entry))
        return *f != 0.0f;
    const auto& s = std::get<std::string>(entry);
    if (s == "true")
        return true;
    if (s == "false")
        return false;
    return fallback;
}

int SettingsStore::getInt(const std::string& key, int fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const Entry& entry = it->second;
    if (auto* i = std::get_if<int>(&entry))
        return *i;
    if (auto* b = std::get_if<bool>(&entry))
        return *b ? 1 : 0;
    if (auto* f = std::get_if<float>(&entry)) {
        double rounded = std::round(static_cast<double>(*f));
        if (rounded <= INT_MIN)
            return INT_MIN;
        if (rounded >= INT_MAX)
            return INT_MAX;
        return static_cast<int>(rounded);
    }
    const auto& s = std::get<std::string>(entry);
    int value = 0;
    auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec == std::errc() && result.ptr == s.data() + s.size())
        return value;
    return fallback;
}

float SettingsStore::getFloat(const std::string& key, float fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const Entry& entry = it->second;
    if (auto* f = std::get_if<float>(&entry))
        return *f;
    if (auto* i = std::get_if<int>(&entry))
        return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&entry))
        return *b ? 1.0f : 0.0f;
    const auto& s = std::get<std::string>(entry);
    float value = 0;
    auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec == std::errc() && result.ptr == s.data() + s.size() && std::isfinite(value))
        return value;
    return fallback;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const
{
    auto it = values_.find(key);
    return it == values_.end() ? fallback : entryText(it->second);
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, value); }
void SettingsStore::setInt(const std::string& key, int value) { set(key, value); }
void SettingsStore::setFloat(const std::string& key, float value) { set(key, value); }
void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void SettingsStore::set(const std::string& key, Entry value)
{
    // Refuse what the file cannot hold rather than write a file that would not load again.
    if (!isUtf8(key)) {
        log::error("settings: key \"" + printable(key) + "\" is not UTF-8; not stored");
        return;
    }
    // The JSON reader cannot take a NUL inside a key: such a file would not load again.
    if (key.find('\0') != std::string::npos) {
        log::error("settings: key \"" + printable(key) + "\" holds a NUL byte; not stored");
        return;
    }
    if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
        log::error("settings: " + printable(key) + ": " + floatText(*f) + " is not a finite number; not stored");
        return;
    }
    if (auto* s = std::get_if<std::string>(&value); s && !isUtf8(*s)) {
        log::error("settings: " + printable(key) + ": value is not UTF-8; not stored");
        return;
    }

    log::event("set " + key + " " + entryText(value));
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value)
        return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void SettingsStore::remove(const std::string& key)
{
    if (values_.erase(key) > 0)
        dirty_ = true;
}

std::filesystem::path SettingsStore::filePath() const
{
    return folder_.empty() ? fs::path() : folder_ / kFileName;
}

bool SettingsStore::flush()
{
    if (folder_.empty() || !dirty_)
        return true;

    JanssonPtr root(json_object());
    for (const auto& [key, entry] : values_) {
        json_t* value = nullptr;
        if (auto* b = std::get_if<bool>(&entry))
            value = json_boolean(*b);
        else if (auto* i = std::get_if<int>(&entry))
            value = json_integer(*i);
        else if (auto* f = std::get_if<float>(&entry))
            value = json_real(jsonDouble(*f));
        else if (auto* s = std::get_if<std::string>(&entry))
            value = json_stringn(s->data(), s->size());
        json_object_setn_new(root.get(), key.data(), key.size(), value);
    }
    const JanssonText text(json_dumps(root.get(), JSON_INDENT(2) | JSON_REAL_PRECISION(9)));

    const fs::path file = filePath();
    const fs::path temp = fs::path(file.string() + kTempSuffix);
    auto fail = [&](const char* what) {
        if (failedWrites_++ == 0)
            log::error("settings: cannot " + std::string(what) + " " + temp.string() + ": " +
                       std::strerror(errno) + "; settings kept in memory, tried again later");
        framesToNextTry_ = std::min(1 << std::min(failedWrites_, 10), kMaxFramesBetweenTries) - 1;
        return false;
    };
    if (!text) {
        errno = ENOMEM;
        return fail("encode");
    }

    // The whole new file on the disk before it replaces the old one, so that a crash at any moment
    // leaves one good file or the other.
    FileOps& files = *files_;
    const int fd = files.create(temp);
    if (fd < 0)
        return fail("create");
    const std::string contents = std::string(text.get()) + "\n";
    if (!files.write(fd, contents.data(), contents.size()) || !files.sync(fd)) {
        const int saved = errno;
        files.close(fd);
        files.remove(temp);
        errno = saved;
        return fail("write");
    }
    if (!files.close(fd)) {
        const int saved = errno;
        files.remove(temp);
        errno = saved;
        return fail("write");
    }
    if (!files.rename(temp, file)) {
        const int saved = errno;
        files.remove(temp);
        errno = saved;
        return fail("rename");
    }
    files.syncFolder(folder_);
    dirty_ = false;
    if (failedWrites_ > 0)
        log::debug("settings written after " + std::to_string(failedWrites_) + " failed tries");
    failedWrites_ = 0;
    framesToNextTry_ = 0;
    return true;
}

void SettingsStore::flushIfDue()
{
    if (!dirty_)
        return;
    if (framesToNextTry_ > 0) {
        --framesToNextTry_;
        return;
    }
    flush();
}

} // namespace engine
