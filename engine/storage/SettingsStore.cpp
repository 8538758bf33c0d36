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
// Older copies set aside are kept too (".damaged.1" ... ), up to this many.
constexpr int kOlderDamagedKept = 3;
// Skipped members each get a line up to this many; the rest are counted in one more.
constexpr std::size_t kMaxSkippedLines = 8;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view t)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-')
        ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < t.size() && t[i] == '.' && (++i, !digits()))
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == t.size();
}

// What Jansson refuses of a well-formed number: an integer past its 64 bits, a real that
// overflows (one that underflows becomes 0).
bool tooBigForTheParser(std::string_view t)
{
    if (t.find_first_of(".eE") == std::string_view::npos) {
        long long value = 0;
        return std::from_chars(t.data(), t.data() + t.size(), value).ec == std::errc::result_out_of_range;
    }
    errno = 0;
    const double value = std::strtod(std::string(t).c_str(), nullptr);
    return errno == ERANGE && std::isinf(value);
}

// A number Jansson cannot hold (1e400, a 30-digit integer) would lose the whole file: each is
// written as null before parsing, in one pass however many there are. The first few top-level
// members' numbers are kept by key for their lines (members come out of the parser in file
// order, so those are the members whose lines are written).
std::map<std::string, std::string> nullNumbersTooBig(std::string& text)
{
    std::map<std::string, std::string> byKey;
    std::string out;
    std::size_t copied = 0; // text before this is in `out`
    int depth = 0;
    std::string_view lastString, key; // raw, between the quotes, at the top level
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            if (depth == 1)
                lastString = std::string_view(text).substr(i + 1, std::min(end, text.size()) - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '-' || isDigit(c)) {
            std::size_t end = i;
            while (end < text.size() && isNumberChar(text[end]))
                ++end;
            const std::string_view token = std::string_view(text).substr(i, end - i);
            if (isJsonNumber(token) && tooBigForTheParser(token)) {
                if (depth == 1 && byKey.size() < kMaxSkippedLines) {
                    // The key as the parser will give it, its escapes read.
                    const std::string quoted = "\"" + std::string(key) + "\"";
                    JanssonPtr name(json_loadb(quoted.data(), quoted.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, nullptr));
                    if (json_is_string(name.get()))
                        byKey[std::string(json_string_value(name.get()), json_string_length(name.get()))] = token;
                }
                out.append(text, copied, i - copied).append("null");
                copied = end;
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        else if (c == ':' && depth == 1)
            key = lastString;
        ++i;
    }
    if (copied > 0) {
        out.append(text, copied, std::string::npos);
        text = std::move(out);
    }
    return byKey;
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

// Sets `file` aside as FILE.damaged, the copies set aside before it moved along to .damaged.1,
// .damaged.2 ... (the oldest past kOlderDamagedKept dropped); says what became of it.
std::string setAside(const fs::path& file)
{
    auto copy = [&file](int older) {
        return fs::path(file.string() + kDamagedSuffix + (older ? "." + std::to_string(older) : ""));
    };
    std::error_code ec;
    fs::remove(copy(kOlderDamagedKept), ec);
    for (int older = kOlderDamagedKept; older > 0; --older)
        if (fs::exists(fs::symlink_status(copy(older - 1), ec)))
            fs::rename(copy(older - 1), copy(older), ec);
    std::error_code renameError;
    fs::rename(file, copy(0), renameError);
    if (renameError)
        return "could not set it aside as " + copy(0).filename().string() + " (" + renameError.message() + ")";
    return "set aside as " + copy(0).filename().string();
}

// The file's text for the parser, or why there is none. A byte-order mark, as some editors
// write at the start, is no part of the settings.
std::optional<std::string> settingsText(const fs::path& file, std::string& why)
{
    std::optional<std::string> text = readWholeFile(file, kMaxFileSize, why);
    if (!text)
        return std::nullopt;
    // Text never holds a raw NUL; the parser would stop reading there and take a partial file.
    if (auto nul = text->find('\0'); nul != std::string::npos) {
        const auto line = 1 + std::count(text->begin(), text->begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        why = "line " + std::to_string(line) + ": a NUL byte";
        return std::nullopt;
    }
    if (text->starts_with(kByteOrderMark))
        text->erase(0, kByteOrderMark.size());
    return text;
}

// The text's top-level object, or null with why not.
JanssonPtr parseObject(const std::string& text, std::string& why)
{
    json_error_t error;
    JanssonPtr root(json_loadb(text.data(), text.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &error));
    if (!root) {
        why = "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " + error.text;
    } else if (!json_is_object(root.get())) {
        why = std::string("the top level is ") + typeName(root.get()) + ", not an object";
        root.reset();
    }
    return root;
}

// The entry a member holds, or why it holds none. `tooBig`: the number text of the members
// whose number was too big to parse (they read as null).
std::optional<SettingsStore::Entry> entryOf(const std::string& name, json_t* value,
                                            const std::map<std::string, std::string>& tooBig, std::string& why)
{
    const std::string key = "key \"" + printable(name) + "\"";
    switch (json_typeof(value)) {
    case JSON_TRUE:
    case JSON_FALSE:
        return json_is_true(value);
    case JSON_INTEGER: {
        const json_int_t i = json_integer_value(value);
        if (i >= INT_MIN && i <= INT_MAX)
            return static_cast<int>(i);
        why = key + ": integer " + std::to_string(i) + " is out of range";
        return std::nullopt;
    }
    case JSON_REAL: {
        // Checked before the cast: a double beyond the float range does not convert.
        const double d = json_real_value(value);
        if (std::fabs(d) <= FLT_MAX)
            return static_cast<float>(d);
        why = key + ": number is out of range";
        return std::nullopt;
    }
    case JSON_STRING:
        return std::string(json_string_value(value), json_string_length(value));
    case JSON_NULL:
        if (auto number = tooBig.find(name); number != tooBig.end()) {
            why = key + ": number " + number->second + " is out of range";
            return std::nullopt;
        }
        [[fallthrough]];
    default:
        why = key + " is " + typeName(value) + ", not a bool, number or string";
        return std::nullopt;
    }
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

    // A file that does not load at all ends in one line: what, where, why, and where it went.
    std::string why;
    std::optional<std::string> text = settingsText(file, why);
    std::map<std::string, std::string> tooBig;
    JanssonPtr root;
    if (text) {
        tooBig = nullNumbersTooBig(*text);
        root = parseObject(*text, why);
    }
    if (!root) {
        log::error("settings: " + file.string() + ": " + printable(why) + "; " + setAside(file) +
                   ", starting from defaults");
        return;
    }

    std::vector<std::string> skipped; // the first few lines
    std::size_t skippedCount = 0;
    for (void* it = json_object_iter(root.get()); it; it = json_object_iter_next(root.get(), it)) {
        std::string name(json_object_iter_key(it), json_object_iter_key_len(it));
        if (auto entry = entryOf(name, json_object_iter_value(it), tooBig, why))
            values_[std::move(name)] = std::move(*entry);
        else if (++skippedCount <= kMaxSkippedLines)
            skipped.push_back(std::move(why));
    }
    if (skippedCount == 0)
        return;
    // Keep the original for inspection, and write the good values back at the next flush so a
    // crash before then cannot lose them.
    const std::string fate = setAside(file);
    for (const std::string& line : skipped)
        log::error("settings: " + file.string() + ": " + line + "; skipped, file " + fate);
    if (skippedCount > kMaxSkippedLines)
        log::error("settings: " + file.string() + ": " + std::to_string(skippedCount - kMaxSkippedLines) +
                   " more keys skipped, file " + fate);
    dirty_ = true;
}

void SettingsStore::close()
{
    flush();
    folder_.clear();
    values_.clear();
    dirty_ = false;
}

bool SettingsStore::has(std::string_view key) const { return values_.count(key) != 0; }

bool SettingsStore::getBool(std::string_view key, bool fallback) const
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

int SettingsStore::getInt(std::string_view key, int fallback) const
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

float SettingsStore::getFloat(std::string_view key, float fallback) const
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

std::string SettingsStore::getString(std::string_view key, const std::string& fallback) const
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
