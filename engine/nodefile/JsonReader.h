#pragma once
// Reading our JSON asset documents (node files, particle files) with RapidJSON, with errors that
// name the file, the place and the reason. RapidJSON parses in place into a pooled document, which
// keeps a big node file's load to a few allocations (the settings store and the host bridge keep
// Jansson).
//
// A loader parses with parseJsonAsset, walks the document with the typed getters below and lets
// them throw DataError on the first thing that is wrong; it catches DataError once, at its public
// entry point, and logs the one line `what()` gives: "FILE: PLACE: REASON", where PLACE is a JSON
// path ("root.children[2].position") or the parser's "line L, column C".
//
// Ownership: a JsonDocument owns its values and the text their strings point into; the
// JsonValue pointers the getters hand out live as long as the document they came from.

#include "engine/base/Geometry.h"

#include <rapidjson/document.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json {

using JsonValue = rapidjson::Value;

// The widest a coordinate may be: the scene graph works in floats.
inline constexpr double kFloatLimit = std::numeric_limits<float>::max();

// A parsed document, made only by parseJsonAsset. Not movable: the document points at its own
// pool and text.
class JsonDocument {
public:
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue* root() const { return &document_; }

private:
    friend std::unique_ptr<const JsonDocument> parseJsonAsset(const std::string& text,
                                                              const std::string& file);
    explicit JsonDocument(const std::string& text);

    std::string text_; // parsed in place: strings point into it
    rapidjson::MemoryPoolAllocator<> pool_;
    rapidjson::Document document_;
};
using JsonPtr = std::unique_ptr<const JsonDocument>;

// Where a value sits in its document: a chain of member names and array indexes that lives on the
// loader's stack. Rendered only when an error is reported, so walking a document stays cheap.
class Path {
public:
    explicit Path(std::string_view rootName) : key_(rootName) {}
    Path member(std::string_view key) const { return Path(this, key, -1); }
    Path index(int i) const { return Path(this, {}, i); }
    std::string str() const;

private:
    Path(const Path* parent, std::string_view key, int index) : parent_(parent), key_(key), index_(index) {}
    const Path* parent_ = nullptr;
    std::string_view key_;
    int index_ = -1;
};

// A data error: file, place and reason, formatted as one line.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& place, const std::string& reason)
        : std::runtime_error(file + ": " + place + ": " + reason)
    {
    }
    explicit DataError(const std::string& line) : std::runtime_error(line) {}
};

// Parses `text` as the JSON document `file`, which must be an object; throws DataError with the
// line and column of the first fault.
JsonPtr parseJsonAsset(const std::string& text, const std::string& file);

// Typed access to the members of an object. Each throws DataError(file, path, reason) when the
// member is present but of the wrong type or out of range; absent members give the fallback.
class ObjectReader {
public:
    // Throws unless `value` is an object.
    ObjectReader(const JsonValue* value, const Path& path, const std::string& file);

    const Path& path() const { return path_; }
    const std::string& file() const { return file_; }
    bool has(const char* key) const { return get(key) != nullptr; }
    const JsonValue* get(const char* key) const
    {
        const auto found = object_->FindMember(key);
        return found == object_->MemberEnd() ? nullptr : &found->value;
    }

    std::string string(const char* key, std::string fallback = {}) const;
    // A string that must be present and non-empty.
    std::string requiredString(const char* key) const;
    double number(const char* key, double fallback) const;
    double numberIn(const char* key, double fallback, double min, double max) const;
    int integer(const char* key, int fallback) const;
    int integerIn(const char* key, int fallback, int min, int max) const;
    bool boolean(const char* key, bool fallback) const;
    // [x, y], each part within -limit..limit.
    Vec2 vec2(const char* key, Vec2 fallback, double limit = kFloatLimit) const;
    // A number s (as [s, s]) or [sx, sy], each part within -limit..limit.
    Vec2 scale(const char* key, Vec2 fallback, double limit = kFloatLimit) const;
    Color3 color3(const char* key, Color3 fallback) const;
    // [r, g, b, a], each 0..255 in the file; the result is 0..1 like every Color4.
    Color4 color4(const char* key, Color4 fallback) const;
    // nullptr when absent; throws when present but not an array.
    const JsonValue* array(const char* key) const;

    [[noreturn]] void fail(const char* key, const std::string& reason) const;
    [[noreturn]] void failHere(const std::string& reason) const;

private:
    const JsonValue* object_;
    const Path& path_;
    const std::string& file_;
};

} // namespace engine::json
