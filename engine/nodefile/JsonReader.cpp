/*
 * Parses JSON text in place through a handler that refuses input RapidJSON would accept, then
 * gives typed, range-checked reads of object members. parseJsonAsset runs the reader over the
 * document's own copy of the text, and CheckingHandler sits between reader and document, passing
 * on the events it accepts. Loaders then wrap values in ObjectReader, whose getters share
 * readNumber and its relatives. Failures are thrown as DataError: parse errors carry a line and
 * column worked out from the caller's text, later ones a place rendered from a chain of Path
 * links. Paths and readers own nothing, so what they point at must outlive them.
 */
#include "engine/nodefile/JsonReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace engine::json {
namespace {

std::string numberText(double value)
{
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06, and even -1.79769e+308
    // fits the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

const char* typeName(const JsonValue* value)
{
    switch (value->GetType()) {
    case rapidjson::kObjectType:
        return "an object";
    case rapidjson::kArrayType:
        return "an array";
    case rapidjson::kStringType:
        return "a string";
    case rapidjson::kNumberType:
        return "a number";
    case rapidjson::kTrueType:
    case rapidjson::kFalseType:
        return "a boolean";
    case rapidjson::kNullType:
        return "null";
    }
    return "something else";
}

[[noreturn]] void failAt(const Path& path, const std::string& file, const std::string& reason)
{
    throw DataError(file, path.str(), reason);
}

std::string expected(const char* what, const JsonValue* got)
{
    return std::string("expected ") + what + ", got " + typeName(got);
}

} // namespace

// Walks the parent_ links from leaf to root, then renders them in reverse. A root with an empty
// name adds nothing, not even a dot, so Path("") followed by "root", "children" and index 2 gives
// root.children[2]. If no link renders, the place is "document".
std::string Path::str() const
{
    std::vector<const Path*> chain;
    for (const Path* p = this; p; p = p->parent_)
        chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path& p = **it;
        if (p.index_ >= 0) {
            out += '[';
            out += std::to_string(p.index_);
            out += ']';
        } else if (!p.key_.empty()) {
            if (!out.empty())
                out += '.';
            out += p.key_;
        }
    }
    return out.empty() ? "document" : out;
}

// A pool chunk about the size of the text holds a typical document in one or two chunks.
constexpr std::size_t kMinPoolChunk = 64 * 1024;

// The text is copied because in-place parsing overwrites it with decoded strings. document_ takes
// the address of pool_, so pool_ has to stay declared before it. A 10 KB text gets a 64 KB chunk,
// a 1 MB text a chunk of 1 MB.
JsonDocument::JsonDocument(const std::string& text)
    : text_(text), pool_(std::max(text.size(), kMinPoolChunk)), document_(&pool_)
{
}

namespace {

// Fills the document while rejecting what plain RapidJSON would let through: duplicate keys,
// "\u0000" in strings (our strings are C strings downstream), escaped lone surrogates (not
// Unicode) and nesting deep enough to hurt the loaders that recurse over the tree.
class CheckingHandler {
public:
    // Objects and arrays count alike: 2048 open levels pass, and opening the 2049th stops the
    // parse.
    static constexpr int kMaxDepth = 2048;

    CheckingHandler(rapidjson::Document& document, bool escapesUnicode)
        : document_(document), escapesUnicode_(escapesUnicode)
    {
    }

    const std::string& reason() const { return reason_; }
    // RapidJSON reports a refused string just past its closing quote; this steps back onto it.
    std::size_t backUp() const { return backUp_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return validString(text, length) && document_.String(text, length, copy);
    }
    bool StartObject()
    {
        if (!enter())
            return false;
        // Open objects share keys_ as one stack. firstKey marks where this object's own keys
        // begin, so a key that also occurs in an enclosing object is not taken for a duplicate.
        objects_.push_back({keys_.size(), nullptr});
        return document_.StartObject();
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        // In-situ parsing hands over keys that stay put in the text, so views of them are safe.
        return validString(text, length) && unique(std::string_view(text, length)) &&
               document_.Key(text, length, copy);
    }
    bool EndObject(rapidjson::SizeType members)
    {
        // Drops this object's keys and leaves the enclosing object's on top, so that its next key
        // is compared with its own siblings.
        keys_.resize(objects_.back().firstKey);
        objects_.pop_back();
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    // Objects with more keys than this look theirs up in a set instead of scanning them.
    static constexpr std::size_t kScannedKeys = 32;

    struct OpenObject {
        std::size_t firstKey; // into keys_
        std::unique_ptr<std::unordered_set<std::string_view>> manyKeys;
    };

    bool enter()
    {
        if (++depth_ <= kMaxDepth)
            return true;
        reason_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }

    bool validString(const char* text, std::size_t length)
    {
        if (!escapesUnicode_)
            return true;
        // Raw NULs are refused before parsing and the text is checked as UTF-8, so a NUL or a
        // surrogate (ED A0..BF) in a parsed string can only come from a \u escape.
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        for (std::size_t i = 0; i < length; ++i) {
            if (bytes[i] == 0)
                return refuseString("\\u0000 is not allowed in a string");
            if (bytes[i] == 0xED && i + 1 < length && bytes[i + 1] >= 0xA0)
                return refuseString("an unpaired \\u surrogate is not allowed in a string");
        }
        return true;
    }

    bool refuseString(std::string reason)
    {
        reason_ = std::move(reason);
        backUp_ = 1;
        return false;
    }

    bool unique(std::string_view key)
    {
        OpenObject& object = objects_.back();
        bool seen;
        if (object.manyKeys) {
            seen = !object.manyKeys->insert(key).second;
        } else {
            const auto first = keys_.begin() + static_cast<std::ptrdiff_t>(object.firstKey);
            seen = std::find(first, keys_.end(), key) != keys_.end();
            if (!seen && static_cast<std::size_t>(keys_.end() - first) >= kScannedKeys) {
                object.manyKeys = std::make_unique<std::unordered_set<std::string_view>>(first, keys_.end());
                object.manyKeys->insert(key);
            }
        }
        if (seen)
            return refuseString("duplicate key \"" + std::string(key) + "\"");
        if (!object.manyKeys)
            keys_.push_back(key);
        return true;
    }

    rapidjson::Document& document_;
    const bool escapesUnicode_; // whether the text has any "\\u" at all: most have none
    int depth_ = 0;
    std::vector<OpenObject> objects_;
    std::vector<std::string_view> keys_; // of the open objects that are still scanned
    std::string reason_;
    std::size_t backUp_ = 0;
};

// "line L, column C" of a byte offset, both from 1; columns count characters, not UTF-8 bytes.
std::string lineAndColumn(const std::string& text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    int column = 1;
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// RapidJSON's English reason in the style of our other messages: lower case, no full stop.
std::string parserReason(rapidjson::ParseErrorCode code)
{
    std::string reason = rapidjson::GetParseError_En(code);
    // "The document is empty." becomes "the document is empty"; a first character outside A to Z
    // is left alone.
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

} // namespace

JsonPtr parseJsonAsset(const std::string& text, const std::string& file)
{
    // In-situ parsing stops at a NUL byte, so one inside the text would cut it short unnoticed.
    if (const void* nul = std::memchr(text.data(), 0, text.size()))
        throw DataError(
            file, lineAndColumn(text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())),
            "NUL byte in the text");

    // Made with new because the constructor is private and std::make_unique is no friend of the
    // class.
    std::unique_ptr<JsonDocument> document(new JsonDocument(text));
    // Iterative: a deeply nested file must not use up the stack before the depth check sees it.
    constexpr unsigned kFlags =
        rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
    CheckingHandler handler(document->document_, text.find("\\u") != std::string::npos);
    rapidjson::ParseResult result;
    // Populate takes the finished root off the document's stack only when this returns true. After
    // an error the document gets no content, and result carries the cause to the code below.
    auto generate = [&](rapidjson::Document&) {
        rapidjson::InsituStringStream stream(document->text_.data());
        rapidjson::Reader reader;
        result = reader.Parse<kFlags>(stream, handler);
        return !result.IsError();
    };
    document->document_.Populate(generate);
    if (result.IsError()) {
        const bool ours = result.Code() == rapidjson::kParseErrorTermination && !handler.reason().empty();
        // The handler's reason counts only when the reader stopped because a handler call returned
        // false. The min keeps the unsigned subtraction from wrapping below zero.
        const std::size_t offset =
            ours ? result.Offset() - std::min(result.Offset(), handler.backUp()) : result.Offset();
        // The position is worked out from the caller's text, because in-place decoding has already
        // rewritten parts of text_. The offsets agree, since text_ began as an exact copy.
        throw DataError(file, lineAndColumn(text, offset),
                        ours ? handler.reason() : parserReason(result.Code()));
    }
    if (!document->root()->IsObject())
        throw DataError(file, "document", expected("an object", document->root()));
    return document;
}

namespace {

double readNumber(const JsonValue* value, const Path& path, const std::string& file)
{
    if (!value->IsNumber())
        failAt(path, file, expected("a number", value));
    const double number = value->GetDouble();
    // NaN compares false with everything, so without this it would slip through the range checks
    // in readFloat and numberIn.
    if (!std::isfinite(number))
        failAt(path, file, "expected a finite number");
    return number;
}

// Casting a double beyond the float range is undefined, so the range is checked first.
float readFloat(const JsonValue* value, const Path& path, const std::string& file, double limit)
{
    const double number = readNumber(value, path, file);
    if (std::fabs(number) > limit)
        failAt(path, file,
               numberText(number) + " is out of range " + numberText(-limit) + ".." + numberText(limit));
    return static_cast<float>(number);
}

Vec2 readVec2(const JsonValue* value, const Path& path, const std::string& file, double limit)
{
    // The checks run left to right, so elements are indexed only once the size is known to be 2. A
    // wrong shape is reported at the pair as a whole, a number out of range at its own index, as
    // in position[1].
    if (!value->IsArray() || value->Size() != 2 || !(*value)[0].IsNumber() || !(*value)[1].IsNumber())
        failAt(path, file, value->IsArray() ? "expected [x, y], two numbers" : expected("[x, y]", value));
    return {readFloat(&(*value)[0], path.index(0), file, limit),
            readFloat(&(*value)[1], path.index(1), file, limit)};
}

Vec2 readScale(const JsonValue* value, const Path& path, const std::string& file, double limit)
{
    if (value->IsNumber()) {
        const float s = readFloat(value, path, file, limit);
        return {s, s};
    }
    if (!value->IsArray())
        failAt(path, file, expected("a number or [sx, sy]", value));
    return readVec2(value, path, file, limit);
}

} // namespace

// Keeps path and file by reference and value by pointer, so all three must outlive the reader.
ObjectReader::ObjectReader(const JsonValue* value, const Path& path, const std::string& file)
    : object_(value), path_(path), file_(file)
{
    if (!value->IsObject())
        failAt(path, file, expected("an object", value));
}

void ObjectReader::fail(const char* key, const std::string& reason) const
{
    failAt(path_.member(key), file_, reason);
}

void ObjectReader::failHere(const std::string& reason) const
{
    failAt(path_, file_, reason);
}

std::string ObjectReader::string(const char* key, std::string fallback) const
{
    // A member written as null is present, so here and in the getters below it is an error and
    // does not give the fallback.
    const JsonValue* value = get(key);
    if (!value)
        return fallback;
    if (!value->IsString())
        fail(key, expected("a string", value));
    return std::string(value->GetString(), value->GetStringLength());
}

std::string ObjectReader::requiredString(const char* key) const
{
    // A missing member is reported at the object that lacks it, an empty one at the member itself.
    if (!has(key))
        failHere(std::string("\"") + key + "\" is missing");
    std::string value = string(key);
    if (value.empty())
        fail(key, "must not be empty");
    return value;
}

double ObjectReader::number(const char* key, double fallback) const
{
    const JsonValue* value = get(key);
    return value ? readNumber(value, path_.member(key), file_) : fallback;
}

double ObjectReader::numberIn(const char* key, double fallback, double min, double max) const
{
    const double value = number(key, fallback);
    // The fallback goes through the same check, so a default outside min..max would throw for an
    // absent member.
    if (value < min || value > max)
        fail(key, numberText(value) + " is out of range " + numberText(min) + ".." + numberText(max));
    return value;
}

int ObjectReader::integer(const char* key, int fallback) const
{
    const JsonValue* value = get(key);
    if (!value)
        return fallback;
    const double number = readNumber(value, path_.member(key), file_);
    // The range is checked before the cast, which would be undefined beyond int. 3.0 and 3e2 pass
    // as 3 and 300; 2.5 and 2147483648 fail.
    if (number != std::floor(number) || number < -2147483648.0 || number > 2147483647.0)
        fail(key, "expected a whole number, got " + numberText(number));
    return static_cast<int>(number);
}

int ObjectReader::integerIn(const char* key, int fallback, int min, int max) const
{
    const int value = integer(key, fallback);
    if (value < min || value > max)
        fail(key,
             std::to_string(value) + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
    return value;
}

bool ObjectReader::boolean(const char* key, bool fallback) const
{
    const JsonValue* value = get(key);
    if (!value)
        return fallback;
    // The numbers 0 and 1 are not taken as booleans.
    if (!value->IsBool())
        fail(key, expected("true or false", value));
    return value->IsTrue();
}

Vec2 ObjectReader::vec2(const char* key, Vec2 fallback, double limit) const
{
    const JsonValue* value = get(key);
    return value ? readVec2(value, path_.member(key), file_, limit) : fallback;
}

Vec2 ObjectReader::scale(const char* key, Vec2 fallback, double limit) const
{
    const JsonValue* value = get(key);
    return value ? readScale(value, path_.member(key), file_, limit) : fallback;
}

namespace {
// Reads n channels 0..255 into out.
void readChannels(const ObjectReader& reader, const char* key, const char* shape, std::size_t n, float* out)
{
    const JsonValue* value = reader.get(key);
    // An absent member fails here too, so color3 and color4 return their fallback before calling
    // this.
    if (!value || !value->IsArray() || value->Size() != n)
        reader.fail(key, std::string("expected ") + shape);
    for (std::size_t i = 0; i < n; ++i) {
        const Path at = reader.path().member(key).index(static_cast<int>(i));
        const double channel = readNumber(&(*value)[static_cast<rapidjson::SizeType>(i)], at, reader.file());
        if (channel < 0 || channel > 255)
            failAt(at, reader.file(), numberText(channel) + " is out of range 0..255");
        out[i] = static_cast<float>(channel);
    }
}
} // namespace

Color3 ObjectReader::color3(const char* key, Color3 fallback) const
{
    if (!has(key))
        return fallback;
    float c[3];
    readChannels(*this, key, "[r, g, b], each 0..255", 3, c);
    // Rounds to the nearest whole number, halves upward: 127.5 becomes 128. The channel range of
    // 0..255 keeps the result within a byte.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(v)); };
    return {byte(c[0]), byte(c[1]), byte(c[2])};
}

Color4 ObjectReader::color4(const char* key, Color4 fallback) const
{
    if (!has(key))
        return fallback;
    float c[4];
    readChannels(*this, key, "[r, g, b, a], each 0..255", 4, c);
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

const JsonValue* ObjectReader::array(const char* key) const
{
    const JsonValue* value = get(key);
    if (value && !value->IsArray())
        fail(key, expected("an array", value));
    return value;
}

} // namespace engine::json
