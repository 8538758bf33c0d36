#pragma once
// Reading our JSON asset documents (node files, particle files), with errors that name the file,
// the place and the reason. simdjson checks and parses the text; the values are then copied into
// one arena per document, so a big node file's load stays a few allocations and a lookup is a
// pointer step (the settings store and the host bridge keep Jansson).
//
// A loader parses with parseJsonAsset, walks the document with the typed getters below and lets
// them throw DataError on the first thing that is wrong; it catches DataError once, at its public
// entry point, and logs the one line `what()` gives: "FILE: PLACE: REASON", where PLACE is a JSON
// path ("root.children[2].position") or "line L, column C" of the text's first fault.
//
// Ownership: a JsonDocument owns its values and their strings; the JsonValue pointers the getters
// hand out live as long as the document they came from.

#include "engine/json/Arena.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json {

// The widest a coordinate may be: the scene graph works in floats.
inline constexpr double kFloatLimit = std::numeric_limits<float>::max();
// Objects and arrays nested deeper than this are refused: the loaders recurse over the tree.
inline constexpr int kMaxDepth = 2048;

// One value of a parsed document. An array's items and an object's members sit in one block of
// the document's arena; an object's block holds key, value, key, value...
class JsonValue {
public:
    enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    // Each of these asks for the type it names.
    bool boolean() const { return boolean_; }
    double number() const { return number_; }
    std::string_view string() const { return {text_, size_}; } // NUL-terminated in the arena
    // Items of an array, members of an object.
    std::size_t size() const { return size_; }
    const JsonValue& operator[](std::size_t i) const { return items_[i]; } // an array's item
    // An object's member, or nullptr.
    const JsonValue* find(std::string_view key) const;

private:
    friend class DocumentBuilder;

    Type type_ = Type::Null;
    std::uint32_t size_ = 0;
    union {
        bool boolean_;
        double number_ = 0;
        const char* text_;
        const JsonValue* items_;
    };
};

// A parsed document, made only by parseJsonAsset. Not movable: its values point into its arena.
class JsonDocument {
public:
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    ~JsonDocument();

    const JsonValue* root() const { return &root_; }

    // The arena's first block, lent by the thread between documents (most live only while their
    // loader reads them), so a load does not fault in fresh pages each time.
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size = 0;
    };

private:
    friend class DocumentBuilder;
    friend std::unique_ptr<const JsonDocument> parseJsonAsset(const std::string& text, const std::string& file);
    explicit JsonDocument(std::size_t textSize);

    Block first_;
    Arena arena_;
    JsonValue root_;
};
using JsonPtr = std::unique_ptr<const JsonDocument>;

// Where a value sits in its document: a chain of member names and array indexes that lives on the
// loader's stack. Rendered only when an error is reported, so walking a document stays cheap.
class Path {
public:
    explicit Path(std::string_view rootName) : key_(rootName) {}
    // A step points at the path it was taken from, so a step from a temporary would dangle.
    Path member(std::string_view key) const& { return Path(this, key, -1); }
    Path index(int i) const& { return Path(this, {}, i); }
    Path member(std::string_view key) const&& = delete;
    Path index(int i) const&& = delete;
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
// line and column of the first fault. Besides what JSON itself forbids, a text is refused for a key
// given twice in one object, "\u0000" in a string, an unpaired \u surrogate and nesting deeper than
// kMaxDepth.
JsonPtr parseJsonAsset(const std::string& text, const std::string& file);

// The first fault of a text: where (a byte offset) and why.
struct TextFault {
    std::size_t offset = 0;
    std::string reason;
};

// The first fault of `text`, or nothing when it is good JSON by the rules above (any JSON value
// at the top). parseJsonAsset asks it only after a refusal, to say where; the fuzzer checks that
// the two agree.
std::optional<TextFault> findFirstFault(std::string_view text);

// Typed access to the members of an object. Each throws DataError(file, path, reason) when the
// member is present but of the wrong type or out of range; absent members give the fallback.
class ObjectReader {
public:
    // Throws unless `value` is an object.
    ObjectReader(const JsonValue* value, const Path& path, const std::string& file);

    const Path& path() const { return path_; }
    const std::string& file() const { return file_; }
    bool has(const char* key) const { return get(key) != nullptr; }
    const JsonValue* get(const char* key) const { return object_->find(key); }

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
