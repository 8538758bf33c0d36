/*
 * Turns the text of a JSON asset into a tree of values held in one arena, and reads typed,
 * range-checked members out of that tree, throwing DataError with a file, a place and a reason
 * when something does not fit. parseJsonAsset lets simdjson parse, then DocumentBuilder copies the
 * result into a JsonDocument, because simdjson's own tree lives in a parser that the next text
 * reuses. A text refused on the way is gone over again by findFirstFault for a line and column.
 * ObjectReader works on the finished tree, where a place is a Path such as nodes[2].pos. The kept
 * parser and the spare block are per thread, so neither needs a lock.
 */
#include "engine/json/JsonReader.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

namespace engine::json {
namespace {

std::string numberText(double value)
{
    char buffer[32];
    // Six significant digits, so a message may show a rounded value: 1234567 is printed as
    // 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

const char* typeName(const JsonValue* value)
{
    switch (value->type()) {
    case JsonValue::Type::Object:
        return "an object";
    case JsonValue::Type::Array:
        return "an array";
    case JsonValue::Type::String:
        return "a string";
    case JsonValue::Type::Number:
        return "a number";
    case JsonValue::Type::Bool:
        return "a boolean";
    case JsonValue::Type::Null:
        return "null";
    }
    return "something else";
}

// Callers go on to use the value right after their check, so this must never return.
[[noreturn]] void failAt(const Path& path, const std::string& file, const std::string& reason)
{
    throw DataError(file, path.str(), reason);
}

std::string expected(const char* what, const JsonValue* got)
{
    return std::string("expected ") + what + ", got " + typeName(got);
}

} // namespace

namespace {
// Most keys of an object differ from the one looked for in length or first letter: those need no
// call to memcmp.
bool sameKey(const JsonValue& key, std::string_view wanted)
{
    // The emptiness test comes before text[0]: two empty keys have the same size but no first
    // letter to compare.
    const std::string_view text = key.string();
    return text.size() == wanted.size() && (wanted.empty() || text[0] == wanted[0]) &&
           std::memcmp(text.data(), wanted.data(), wanted.size()) == 0;
}
} // namespace

// A linear scan over pairs: size_ counts members while items_ holds twice as many values, the key
// of member i at 2i and its value at 2i + 1. The type is not checked here, so call it on objects
// only. The result points into the document and lives no longer than it.
const JsonValue* JsonValue::find(std::string_view key) const
{
    for (std::uint32_t i = 0; i < size_; ++i)
        if (sameKey(items_[2 * i], key))
            return &items_[2 * i + 1];
    return nullptr;
}

std::string Path::str() const
{
    // Links run from the innermost step outwards, so they are collected first and then written in
    // reverse. Each parent must still be alive when this is called.
    std::vector<const Path*> chain;
    for (const Path* p = this; p; p = p->parent_)
        chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path& p = **it;
        // A step is an index when index_ is not negative, otherwise a key. The steps "nodes", 2,
        // "pos" give "nodes", then "nodes[2]", then "nodes[2].pos". The root has neither, adds
        // nothing, and alone comes out as "document".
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

namespace {

// The values and strings of a node file take about twice its text: a first block that size holds
// most. Blocks past this size are not kept for the next document.
constexpr std::size_t kMinBlock = 16u << 10;
constexpr std::size_t kMaxSpareBlock = 4u << 20;

// One block per thread, waiting for the next document. A document destroyed on another thread than
// the one it was made on leaves its block to that other thread.
JsonDocument::Block& spareBlock()
{
    thread_local JsonDocument::Block spare;
    return spare;
}

JsonDocument::Block takeBlock(std::size_t wanted)
{
    JsonDocument::Block& spare = spareBlock();
    // A spare that is too small stays in its slot; the new block competes with it when its
    // document ends. The memory is left unset, since values are made in it one by one.
    if (spare.size < wanted)
        return {std::make_unique_for_overwrite<std::byte[]>(wanted), wanted};
    JsonDocument::Block taken = std::move(spare);
    // The slot must read as empty while its block is lent: a second document made meanwhile then
    // allocates its own, and any returned block counts as bigger.
    spare.size = 0;
    return taken;
}

} // namespace

// Asks for four times the text, but at least 16 KB: a 100 KB text gets 400 KB, a 1 KB text gets 16
// KB. A larger spare is taken whole, and the arena may use its full size. The arena only borrows
// the block, which first_ owns.
JsonDocument::JsonDocument(std::size_t textSize)
    : first_(takeBlock(std::max(4 * textSize, kMinBlock))), arena_(first_.bytes.get(), first_.size)
{
}

// Leaves the first block to the thread's spare slot if it is at most 4 MB and bigger than the one
// there; otherwise it is freed with the document. After documents with blocks of 16 KB and then
// 400 KB, the 400 KB one is kept. The arena's own blocks are never kept.
JsonDocument::~JsonDocument()
{
    arena_.release();
    JsonDocument::Block& spare = spareBlock();
    if (first_.size <= kMaxSpareBlock && first_.size > spare.size)
        spare = std::move(first_);
}

// Copies simdjson's document into ours while refusing what plain JSON lets through: a key given
// twice in one object, and "\u0000" in a string (our strings are C strings downstream). Unpaired
// surrogates and the nesting depth simdjson refuses itself.
class DocumentBuilder {
public:
    DocumentBuilder(JsonDocument& document, bool escapesUnicode)
        : arena_(document.arena_), escapesUnicode_(escapesUnicode)
    {
    }

    // False when the document breaks one of our rules; findFirstFault then says where.
    bool build(simdjson::dom::element from, JsonValue& to)
    {
        using simdjson::dom::element_type;
        // The unchecked getters are valid because each case has just established the type.
        // Containers recurse through buildArray and buildObject, which stays shallow enough
        // because the parser was given kMaxDepth as its limit.
        switch (from.type()) {
        case element_type::OBJECT:
            return buildObject(from.get_object().value_unsafe(), to);
        case element_type::ARRAY:
            return buildArray(from.get_array().value_unsafe(), to);
        case element_type::STRING:
            return buildString(from.get_string().value_unsafe(), to);
        case element_type::INT64:
            to.type_ = JsonValue::Type::Number;
            // Numbers are held as doubles, so whole numbers beyond 2^53 may be rounded:
            // 9007199254740993 becomes 9007199254740992.
            to.number_ = static_cast<double>(from.get_int64().value_unsafe());
            return true;
        case element_type::UINT64:
            to.type_ = JsonValue::Type::Number;
            to.number_ = static_cast<double>(from.get_uint64().value_unsafe());
            return true;
        case element_type::DOUBLE:
            to.type_ = JsonValue::Type::Number;
            to.number_ = from.get_double().value_unsafe();
            return true;
        case element_type::BOOL:
            to.type_ = JsonValue::Type::Bool;
            to.boolean_ = from.get_bool().value_unsafe();
            return true;
        case element_type::NULL_VALUE:
            to.type_ = JsonValue::Type::Null;
            return true;
        }
        return false;
    }

private:
    // Objects with more members than this look their keys up in a set instead of scanning them.
    static constexpr std::size_t kScannedKeys = 32;
    // simdjson counts the items of a container up to this, and says "this many or more" past it.
    static constexpr std::size_t kCountLimit = 0xFFFFFF;

    template <typename Container>
    static std::size_t itemsOf(const Container& container)
    {
        // The exact count matters because the block is sized from it before anything is copied: a
        // count that stopped at the limit would let the copying loop run past the end. Only
        // containers that reach the limit are walked an extra time.
        const std::size_t size = container.size();
        return size < kCountLimit ? size : static_cast<std::size_t>(std::distance(container.begin(), container.end()));
    }

    JsonValue* block(std::size_t count)
    {
        // Each item is made in place by build().
        return static_cast<JsonValue*>(arena_.allocate(count * sizeof(JsonValue), alignof(JsonValue)));
    }

    bool buildArray(simdjson::dom::array from, JsonValue& to)
    {
        const std::size_t count = itemsOf(from);
        to.type_ = JsonValue::Type::Array;
        to.size_ = static_cast<std::uint32_t>(count);
        JsonValue* items = block(count);
        to.items_ = items;
        // Each item is constructed in its slot before build() fills it. On failure the slots after
        // it are left unmade, so a document whose build failed must be thrown away, not read.
        for (simdjson::dom::element item : from)
            if (!build(item, *new (items++) JsonValue))
                return false;
        return true;
    }

    bool buildObject(simdjson::dom::object from, JsonValue& to)
    {
        const std::size_t count = itemsOf(from);
        to.type_ = JsonValue::Type::Object;
        to.size_ = static_cast<std::uint32_t>(count);
        // Keys and values alternate in one block, as JsonValue::find expects: three members take
        // six slots, with the keys at 0, 2 and 4.
        JsonValue* items = block(2 * count);
        to.items_ = items;
        // The set holds views of simdjson's strings, which stay valid while the copy is made.
        // Small objects skip its allocation, as scanning at most 32 keys is cheap.
        std::unique_ptr<std::unordered_set<std::string_view>> manyKeys;
        if (count > kScannedKeys)
            manyKeys = std::make_unique<std::unordered_set<std::string_view>>(count);
        std::size_t done = 0;
        for (const simdjson::dom::key_value_pair member : from) {
            // The key is tested before it is copied. Both ways refuse a repeat: insert() reports
            // that the key was there already, and seen() looks only at the `done` members made so
            // far, since later slots are still raw memory.
            if (manyKeys ? !manyKeys->insert(member.key).second : seen(items, done, member.key))
                return false;
            if (!buildString(member.key, *new (&items[2 * done]) JsonValue) ||
                !build(member.value, *new (&items[2 * done + 1]) JsonValue))
                return false;
            ++done;
        }
        return true;
    }

    static bool seen(const JsonValue* items, std::size_t done, std::string_view key)
    {
        for (std::size_t i = 0; i < done; ++i)
            if (sameKey(items[2 * i], key))
                return true;
        return false;
    }

    bool buildString(std::string_view from, JsonValue& to)
    {
        // Raw NULs are refused before parsing, so a NUL in a string can only come from a \u escape.
        if (escapesUnicode_ && std::memchr(from.data(), 0, from.size()))
            return false;
        // The extra byte is for the closing NUL, which size_ does not count. An empty string
        // therefore still has one byte of its own and a valid text pointer.
        char* text = static_cast<char*>(arena_.allocate(from.size() + 1, 1));
        std::memcpy(text, from.data(), from.size());
        text[from.size()] = '\0';
        to.type_ = JsonValue::Type::String;
        to.size_ = static_cast<std::uint32_t>(from.size());
        to.text_ = text;
        return true;
    }

    Arena& arena_;
    const bool escapesUnicode_; // whether the text has any "\u" at all: most have none
};

namespace {

// "line L, column C" of a byte offset, both from 1; columns count characters, not UTF-8 bytes.
std::string lineAndColumn(std::string_view text, std::size_t offset)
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
    // UTF-8 continuation bytes have 10 as their top bits and are not counted, so a two-byte letter
    // advances the column by one.
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Walks a text that simdjson or our rules refused, to find where and why: simdjson only says what
// kind of fault it met, not where. It reads in order and stops at the first fault, so the place
// it names is the first a reader of the file would trip over. Only refused texts come here.
class FaultFinder {
public:
    explicit FaultFinder(std::string_view text) : s_(text) {}

    // Empty when the walk finds nothing wrong; the caller then falls back on the parser's own
    // reason. A text of nothing but white space counts as empty.
    std::optional<TextFault> firstFault()
    {
        skipSpace();
        if (atEnd())
            faultAt(pos_, "the document is empty");
        else if (document()) {
            skipSpace();
            if (!atEnd())
                faultAt(pos_, "the document root must not be followed by other values");
        }
        return fault_;
    }

private:
    // A container not closed yet. `object` decides which bracket closes it and whether a comma
    // must be followed by a name; `keys` holds the names read so far and stays empty for an array.
    struct Open {
        bool object;
        std::unordered_set<std::string> keys;
    };

    bool atEnd() const { return pos_ >= s_.size(); }
    // 0 stands for the end of the text. That is unambiguous because findFirstFault turns away
    // texts with NUL bytes before the walk starts.
    unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char>(s_[pos_]); }
    static bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

    // Returns false so that a check can record its fault and stop in one statement; the callers
    // pass the false straight up, which keeps the first fault from being overwritten.
    bool faultAt(std::size_t at, std::string reason)
    {
        fault_ = TextFault{at, std::move(reason)};
        return false;
    }

    void skipSpace()
    {
        while (!atEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    // A value and everything nested in it, iteratively: a deep text must not use up the stack.
    bool document()
    {
        // The stack of open containers replaces recursion. For {"a":[1,2]} the brace is pushed and
        // member() reads the name, the bracket is pushed, 1 is read, the comma leads back for 2,
        // then ] and } each pop one entry and the empty stack ends the walk.
        std::vector<Open> open;
        for (;;) {
            // A value is due.
            skipSpace();
            const unsigned char c = peek();
            if (c == '{' || c == '[') {
                // Tested before the push: kMaxDepth containers may be open at once, and the
                // bracket that would open one more is the fault.
                if (open.size() >= static_cast<std::size_t>(kMaxDepth))
                    return faultAt(pos_, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
                ++pos_;
                open.push_back({c == '{', {}});
                skipSpace();
                // An empty container is closed on the spot and counts as a finished value. This is
                // the only place where a closing bracket may come without a value before it, so
                // the end of "[1,]" is reported as an invalid value.
                if (peek() == (c == '{' ? '}' : ']')) {
                    ++pos_;
                    open.pop_back();
                } else {
                    if (c == '{' && !member(open.back()))
                        return false;
                    continue;
                }
            } else if (!scalar()) {
                return false;
            }
            // A value is done: close what it ends, then a comma asks for the next.
            for (;;) {
                if (open.empty())
                    return true;
                skipSpace();
                // Fetched again on each pass, since closing a container removes the entry the
                // reference pointed at.
                Open& top = open.back();
                const unsigned char next = peek();
                if (next == ',') {
                    ++pos_;
                    // In an object the next name must follow at once, so a comma before } is
                    // reported as a missing name.
                    if (top.object && !member(top))
                        return false;
                    break;
                }
                if (next == (top.object ? '}' : ']')) {
                    ++pos_;
                    open.pop_back();
                    continue;
                }
                return faultAt(pos_, top.object ? "missing a comma or '}' after an object member"
                                             : "missing a comma or ']' after an array element");
            }
        }
    }

    // A member's name and colon; its value is due next.
    bool member(Open& object)
    {
        skipSpace();
        if (peek() != '"')
            return faultAt(pos_, "missing a name for object member");
        std::string key;
        if (!scanString(&key))
            return false;
        if (!object.keys.insert(key).second)
            return faultAt(pos_ - 1, "duplicate key \"" + key + "\"");
        skipSpace();
        if (peek() != ':')
            return faultAt(pos_, "missing a colon after a name of object member");
        ++pos_;
        return true;
    }

    bool scalar()
    {
        const unsigned char c = peek();
        if (c == '"')
            return scanString(nullptr);
        if (c == '-' || digit(c))
            return scanNumber();
        // Only the word itself is matched. In "truex" the x is left over, and the caller reports
        // it as a missing comma or as something after the root.
        for (const std::string_view word : {"true", "false", "null"})
            if (s_.substr(pos_, word.size()) == word) {
                pos_ += word.size();
                return true;
            }
        return faultAt(pos_, "invalid value");
    }

    bool hex4(std::size_t at, unsigned& code) const
    {
        // The four digits must lie within the text. They are gathered from the left: 00e9 gives 14
        // * 16 + 9 = 233. 16 marks a character that is not a hex digit, and `code` means nothing
        // when the result is false.
        if (at + 4 > s_.size())
            return false;
        code = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char h = s_[i];
            const unsigned v = h >= '0' && h <= '9'   ? unsigned(h - '0')
                               : h >= 'a' && h <= 'f' ? unsigned(h - 'a' + 10)
                               : h >= 'A' && h <= 'F' ? unsigned(h - 'A' + 10)
                                                      : 16u;
            if (v == 16)
                return false;
            code = code * 16 + v;
        }
        return true;
    }

    // Bytes of the well-formed UTF-8 sequence at pos_ (no overlong forms, surrogates or code points
    // past U+10FFFF), or 0.
    std::size_t utf8Length() const
    {
        // Past the end a byte reads as 0, which lies in no continuation range, so a sequence cut
        // off by the end of the text is refused without reading beyond it.
        auto byte = [&](std::size_t i) { return pos_ + i < s_.size() ? static_cast<unsigned char>(s_[pos_ + i]) : 0u; };
        auto tail = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return byte(i) >= lo && byte(i) <= hi;
        };
        const unsigned b = byte(0);
        if (b >= 0xC2 && b <= 0xDF)
            return tail(1) ? 2 : 0;
        if (b >= 0xE0 && b <= 0xEF) {
            // The second byte has a narrower range after two lead bytes: below A0 after E0 the
            // form would be overlong, and above 9F after ED it would encode a surrogate.
            const bool second = b == 0xE0 ? tail(1, 0xA0) : b == 0xED ? tail(1, 0x80, 0x9F) : tail(1);
            return second && tail(2) ? 3 : 0;
        }
        if (b >= 0xF0 && b <= 0xF4) {
            // The same at the four-byte ends: below 90 after F0 is overlong, and above 8F after F4
            // lies past U+10FFFF.
            const bool second = b == 0xF0 ? tail(1, 0x90) : b == 0xF4 ? tail(1, 0x80, 0x8F) : tail(1);
            return second && tail(2) && tail(3) ? 4 : 0;
        }
        return 0;
    }

    static void appendUtf8(std::string& out, unsigned code)
    {
        // The lead byte says how many bytes follow, and each of those carries six bits. U+20AC
        // takes the three-byte form: 2 gives E2, 02 gives 82 and 2C gives AC.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A string from its opening quote; `decoded` (when given) gets its text. Our own refusals (an
    // escaped NUL, a lone low surrogate) are reported at the closing quote, once the string is
    // otherwise whole.
    bool scanString(std::string* decoded)
    {
        std::string scratch;
        // Text is gathered even when nobody asked for it, so that names and plain values go
        // through the same checks.
        std::string& out = decoded ? *decoded : scratch;
        bool nul = false, loneLow = false;
        ++pos_;
        for (;;) {
            if (atEnd())
                return faultAt(pos_, "missing a closing quotation mark in string");
            const unsigned char c = peek();
            if (c == '"')
                break;
            if (c == '\\') {
                const std::size_t escape = pos_;
                // A backslash at the very end of the text yields '\0' here and is reported as an
                // invalid escape.
                const char e = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
                static constexpr std::string_view kSimple = "\"\\/bfnrt";
                // Runs parallel to kSimple, so the order of both must match: 'n' is at index 5 in
                // one and the line feed at index 5 in the other.
                static constexpr std::string_view kMeaning = "\"\\/\b\f\n\r\t";
                if (const auto simple = kSimple.find(e); e != '\0' && simple != std::string_view::npos) {
                    out += kMeaning[simple];
                    pos_ += 2;
                    continue;
                }
                if (e != 'u')
                    return faultAt(escape, "invalid escape character in string");
                unsigned code = 0;
                if (!hex4(pos_ + 2, code))
                    return faultAt(escape, "incorrect hex digit after \\u escape in string");
                pos_ += 6;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low = 0;
                    if (s_.substr(pos_, 2) != "\\u" || !hex4(pos_ + 2, low) || low < 0xDC00 || low > 0xDFFF)
                        return faultAt(escape, "the surrogate pair in string is invalid");
                    pos_ += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    // Only noted here, like the NUL below, so that a later grammar fault in the
                    // same string is reported first.
                    loneLow = true;
                }
                nul = nul || code == 0;
                appendUtf8(out, code);
                continue;
            }
            if (c < 0x20)
                return faultAt(pos_, "a control character in a string must be escaped");
            const std::size_t length = c < 0x80 ? 1 : utf8Length();
            if (length == 0)
                return faultAt(pos_, "invalid encoding in string");
            out.append(s_.substr(pos_, length));
            pos_ += length;
        }
        if (nul)
            return faultAt(pos_, "\\u0000 is not allowed in a string");
        if (loneLow)
            return faultAt(pos_, "an unpaired \\u surrogate is not allowed in a string");
        // The closing quote is consumed only on success, so both refusals above point at it.
        ++pos_;
        return true;
    }

    // JSON's number grammar; a whole number must fit in 64 bits and any number in a double.
    bool scanNumber()
    {
        const std::size_t start = pos_;
        const bool negative = peek() == '-';
        if (negative)
            ++pos_;
        // A leading 0 must stand alone before the point or exponent: "0.5" goes on, while "007" is
        // refused at its start.
        if (peek() == '0') {
            ++pos_;
            if (digit(peek()))
                return faultAt(start, "a number must not start with 0 and another digit");
        } else if (digit(peek())) {
            while (digit(peek()))
                ++pos_;
        } else {
            return faultAt(pos_, "invalid value");
        }
        const std::size_t integerEnd = pos_;
        bool whole = true;
        if (peek() == '.') {
            ++pos_;
            if (!digit(peek()))
                return faultAt(pos_, "missing the fraction part of a number");
            while (digit(peek()))
                ++pos_;
            whole = false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (!digit(peek()))
                return faultAt(pos_, "missing the exponent of a number");
            while (digit(peek()))
                ++pos_;
            whole = false;
        }
        const std::string_view text = s_.substr(start, pos_ - start);
        if (whole) {
            // The sign is left out because the magnitude is read as unsigned; adding `negative`
            // skips one character when it is set.
            const std::string_view digits = s_.substr(start + negative, integerEnd - start - negative);
            std::uint64_t magnitude = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
            // The range is that of a signed 64-bit number below zero and of an unsigned one above:
            // -9223372036854775808 and 18446744073709551615 still pass, one further from zero does
            // not.
            const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : ~std::uint64_t(0);
            if (error != std::errc() || magnitude > limit)
                return faultAt(start, "whole number too big to be stored in 64 bits");
            return true;
        }
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars gives the same error for a number too large and one too small, so overflows()
        // tells them apart: 1e400 is refused, 1e-400 passes.
        if (error == std::errc::result_out_of_range && overflows(text))
            return faultAt(start, "number too big to be stored in double");
        return true;
    }

    // Out of a double's range: too big (rather than too small, which rounds to zero) when its first
    // non-zero digit stands left of the point, after the exponent moves it.
    static bool overflows(std::string_view number)
    {
        long long place = 0; // of the first non-zero digit: 1 for units, 0 for tenths, -1 for hundredths...
        bool found = false, point = false;
        std::size_t i = number[0] == '-' ? 1 : 0;
        long long integerDigits = 0, leadingFractionZeros = 0;
        for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
            if (number[i] == '.') {
                point = true;
            } else if (!point) {
                // Zeros before the first other digit do not count, but zeros after it do: 100 has
                // three integer digits, 0.5 has none.
                if (found || number[i] != '0') {
                    found = true;
                    ++integerDigits;
                }
            } else if (!found) {
                if (number[i] == '0')
                    ++leadingFractionZeros;
                else
                    found = true;
            }
        }
        if (!found)
            return false; // zero, whatever the exponent
        // With 1e400 the place is 1 and the sum 401, so it is too big. With 0.001e-400 the place
        // is -2 and the sum -402, so it is too small.
        place = integerDigits > 0 ? integerDigits : -leadingFractionZeros;
        long long exponent = 0;
        if (i < number.size()) {
            ++i;
            const bool down = number[i] == '-';
            if (number[i] == '+' || number[i] == '-')
                ++i;
            // Reading stops once the exponent reaches a thousand million, so a very long run of
            // exponent digits cannot overflow it.
            for (; i < number.size() && exponent < 1'000'000'000; ++i)
                exponent = exponent * 10 + (number[i] - '0');
            if (down)
                exponent = -exponent;
        }
        return place + exponent > 0;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::optional<TextFault> fault_;
};

// What simdjson calls a fault, for the rare text whose fault the finder does not see itself.
std::string parserReason(simdjson::error_code code)
{
    switch (code) {
    case simdjson::MEMALLOC:
        return "out of memory";
    case simdjson::CAPACITY:
        return "too big to parse";
    default:
        return std::string("not valid JSON: ") + simdjson::error_message(code);
    }
}

// simdjson's parser keeps its buffers between documents; one per thread serves every asset of
// ordinary size, and a bigger text gets a parser of its own so that its buffers go with it.
constexpr std::size_t kKeptParserLimit = 1u << 20;
constexpr std::size_t kFirstCapacity = 64u << 10;

// What parse() returns points into this parser's buffers and is valid only until the next parse on
// the thread, so it has to be copied out before then.
simdjson::dom::parser& keptParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

} // namespace

std::optional<TextFault> findFirstFault(std::string_view text)
{
    // Looked for first because the walk takes a zero for the end of the text. A NUL is therefore
    // reported even if a grammar fault stands before it.
    if (const void* nul = std::memchr(text.data(), 0, text.size()))
        return TextFault{static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()),
                         "NUL byte in the text"};
    return FaultFinder(text).firstFault();
}

JsonPtr parseJsonAsset(const std::string& text, const std::string& file)
{
    // Never returns. A fault found in the text gives a line and column; `reason` is used only when
    // the walk finds none, for example when memory ran out.
    auto refuse = [&](const std::string& reason) {
        if (const auto fault = findFirstFault(text))
            throw DataError(file, lineAndColumn(text, fault->offset), fault->reason);
        throw DataError(file, "document", reason);
    };
    // simdjson would take a NUL for the end of a string or a stray byte: name it as what it is.
    if (std::memchr(text.data(), 0, text.size()))
        refuse("NUL byte in the text");

    // Declared at this level so that a parser made for a text over 1 MB outlives the copying
    // below, which reads from its buffers.
    std::optional<simdjson::dom::parser> ownParser;
    simdjson::dom::parser* parser = &keptParser();
    if (text.size() > kKeptParserLimit)
        parser = &ownParser.emplace();
    // A new parser has no buffers yet, and its depth is set with them.
    if (parser->max_depth() != static_cast<std::size_t>(kMaxDepth) || parser->capacity() < text.size())
        if (const auto error = parser->allocate(std::max(text.size(), kFirstCapacity), kMaxDepth))
            refuse(parserReason(error));
    simdjson::dom::element root;
    // The last argument lets simdjson copy the text into a padded buffer of its own, since it
    // reads a little past the end and a std::string does not promise that room.
    if (const auto error = parser->parse(text.data(), text.size(), true).get(root))
        refuse(parserReason(error));

    std::unique_ptr<JsonDocument> document(new JsonDocument(text.size()));
    DocumentBuilder builder(*document, text.find("\\u") != std::string::npos);
    if (!builder.build(root, document->root_))
        refuse("a duplicate key or an escaped NUL");
    // Checked after the copy, so faults inside the text are reported before a root of the wrong
    // type.
    if (!document->root()->isObject())
        throw DataError(file, "document", expected("an object", document->root()));
    return document;
}

namespace {

double readNumber(const JsonValue* value, const Path& path, const std::string& file)
{
    // The type comes first, because number() means something only for a number.
    if (!value->isNumber())
        failAt(path, file, expected("a number", value));
    const double number = value->number();
    if (!std::isfinite(number))
        failAt(path, file, "expected a finite number");
    return number;
}

// Casting a double beyond the float range is undefined, so the range is checked first.
float readFloat(const JsonValue* value, const Path& path, const std::string& file, double limit)
{
    const double number = readNumber(value, path, file);
    // The limit applies on both sides and is itself allowed: with 1000, the value -1000 passes and
    // -1000.5 is refused.
    if (std::fabs(number) > limit)
        failAt(path, file,
               numberText(number) + " is out of range " + numberText(-limit) + ".." + numberText(limit));
    return static_cast<float>(number);
}

Vec2 readVec2(const JsonValue* value, const Path& path, const std::string& file, double limit)
{
    // The order of the tests matters: the elements may be looked at only once the value is known
    // to be an array of two. An array of the wrong shape is told what is expected, anything else
    // also what it is.
    if (!value->isArray() || value->size() != 2 || !(*value)[0].isNumber() || !(*value)[1].isNumber())
        failAt(path, file, value->isArray() ? "expected [x, y], two numbers" : expected("[x, y]", value));
    // Each coordinate has its own path, so a y out of range is reported at pos[1] rather than at
    // pos.
    return {readFloat(&(*value)[0], path.index(0), file, limit),
            readFloat(&(*value)[1], path.index(1), file, limit)};
}

Vec2 readScale(const JsonValue* value, const Path& path, const std::string& file, double limit)
{
    // A single number serves both axes: 2 is read as [2, 2].
    if (value->isNumber()) {
        const float s = readFloat(value, path, file, limit);
        return {s, s};
    }
    if (!value->isArray())
        failAt(path, file, expected("a number or [sx, sy]", value));
    return readVec2(value, path, file, limit);
}

} // namespace

ObjectReader::ObjectReader(const JsonValue* value, const Path& path, const std::string& file)
    : object_(value), path_(path), file_(file)
{
    // Checked once here, so the member readers can look keys up without testing the type again.
    if (!value->isObject())
        failAt(path, file, expected("an object", value));
}

void ObjectReader::fail(const char* key, const std::string& reason) const
{
    failAt(path_.member(key), file_, reason);
}

void ObjectReader::failHere(const std::string& reason) const
{
    // For faults of the object as a whole, such as a missing member, which has no place of its
    // own.
    failAt(path_, file_, reason);
}

std::string ObjectReader::string(const char* key, std::string fallback) const
{
    const JsonValue* value = get(key);
    // The fallback is used only when get() yields nothing. A value of the wrong type throws
    // instead of quietly becoming the fallback, and the other readers keep to the same rule.
    if (!value)
        return fallback;
    if (!value->isString())
        fail(key, expected("a string", value));
    return std::string(value->string());
}

std::string ObjectReader::requiredString(const char* key) const
{
    // A missing key is reported at the object that lacks it, an empty string at the key itself.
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
    // Both ends are allowed. The fallback goes through the same test, so a default outside
    // min..max throws when the key is absent; integerIn behaves alike.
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
    // The value decides, not the spelling: 3.0 and 1e3 are whole, 2.5 is not. The range is tested
    // before the cast, which is undefined for a double that does not fit an int.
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
    if (!value->isBool())
        fail(key, expected("true or false", value));
    return value->boolean();
}

Vec2 ObjectReader::vec2(const char* key, Vec2 fallback, double limit) const
{
    const JsonValue* value = get(key);
    // The limit is applied to a value from the file, not to the fallback.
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
    // A missing member fails too, so callers that have a fallback must test has() first. `out`
    // must have room for n floats.
    if (!value || !value->isArray() || value->size() != n)
        reader.fail(key, std::string("expected ") + shape);
    // A Path points at its parent: the member's must outlive the channel's.
    const Path member = reader.path().member(key);
    for (std::size_t i = 0; i < n; ++i) {
        const Path at = member.index(static_cast<int>(i));
        const double channel = readNumber(&(*value)[i], at, reader.file());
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
    // Rounds to the nearest whole number, so 127.5 becomes 128. readChannels has already refused
    // anything outside 0..255, so the result fits a byte.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(v)); };
    return {byte(c[0]), byte(c[1]), byte(c[2])};
}

Color4 ObjectReader::color4(const char* key, Color4 fallback) const
{
    if (!has(key))
        return fallback;
    float c[4];
    readChannels(*this, key, "[r, g, b, a], each 0..255", 4, c);
    // The file gives 0..255 here as well, but the components are kept as fractions without
    // rounding: 51 becomes 0.2 and 255 becomes 1.
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

const JsonValue* ObjectReader::array(const char* key) const
{
    const JsonValue* value = get(key);
    // An absent key gives nullptr, not an empty array, so the caller must test for it. The
    // elements are not checked here.
    if (value && !value->isArray())
        fail(key, expected("an array", value));
    return value;
}

} // namespace engine::json
