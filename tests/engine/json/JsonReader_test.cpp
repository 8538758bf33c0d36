// The asset parser's own checks: what it must refuse with a line and column, and the near misses it
// must still accept.

#include "engine/json/JsonReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace engine::json {
namespace {

// Reads the text under the fixed name a.csb, which is why the expected lines begin with that name,
// and turns the outcome into one string to compare. Only a DataError counts as a refusal; another
// type of exception leaves this function and fails the test.
std::string parseError(const std::string& text)
{
    try {
        parseJsonAsset(text, "a.csb");
    } catch (const DataError& error) {
        return error.what();
    }
    return "accepted";
}

// The outer object is itself one level, so depth - 1 arrays go inside it: nested(3) gives {"a":
// [[]]}. The depth must be at least 2, since 1 leaves the member without a value. In nested(2049)
// the brackets start at column 7, so the one that opens level 2049 stands at column 2054, where
// the refusal is expected.
std::string nested(int depth)
{
    return "{\"a\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// An object of `count` distinct keys k0, k1, ..., then `extra` verbatim.
std::string manyKeys(int count, const std::string& extra)
{
    // Each generated member ends in a comma, so `extra` has to be a member too. With 40 keys the
    // brace, ten members of 9 characters and thirty of 11 fill 421 columns; an extra "k3" then
    // covers 422 to 425, and the refusal names its closing quote.
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    return text + extra + "}";
}

// `text` is a std::string because two cases hold a NUL byte and are built with an explicit length
// of 11; a plain C string would end at that byte.
struct RefusedCase {
    const char* what;
    std::string text;
    std::string line;
};
// Google Test finds this by argument-dependent lookup and shows the short description for a
// failing case instead of dumping the struct.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.what;
}

// Google Test takes only letters, digits and underscores in a case name, and the names within a
// suite must differ. "escaped NUL" becomes "escaped_NUL", so two descriptions that differ only in
// punctuation would collide.
std::string nameOf(const ::testing::TestParamInfo<RefusedCase>& info)
{
    std::string name = info.param.what;
    // The cast matters because isalnum is undefined for a negative char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

class RefusedText : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedText, GivesTheLineColumnAndReason)
{
    EXPECT_EQ(parseError(GetParam().text), GetParam().line);
}

// Lines and columns count from 1, and the column depends on the fault. A duplicate key is placed
// at the closing quote of its second use: on the line ` "a": 2` that is column 4. A number that
// does not fit is placed at its first character, while a missing digit is placed where it should
// have stood: in {"a": 1.} that is the brace at column 9. A root of the wrong kind is valid JSON,
// so its message names the document instead of a line.
INSTANTIATE_TEST_SUITE_P(
    JsonReader, RefusedText,
    ::testing::Values(
        RefusedCase{"empty", "", "a.csb: line 1, column 1: the document is empty"},
        RefusedCase{"trailing text", "{\"a\": 1}\n  x",
                    "a.csb: line 2, column 3: the document root must not be followed by other values"},
        RefusedCase{"NUL byte after the document", std::string("{\"a\": 1}\0{}", 11),
                    "a.csb: line 1, column 9: NUL byte in the text"},
        RefusedCase{"NUL byte in a string", std::string("{\"a\": \"b\0\"}", 11),
                    "a.csb: line 1, column 9: NUL byte in the text"},
        RefusedCase{"escaped NUL", R"({"a": "b\u0000"})",
                    "a.csb: line 1, column 15: \\u0000 is not allowed in a string"},
        RefusedCase{"invalid UTF-8", "{\"a\": \"\xc3\"}",
                    "a.csb: line 1, column 8: invalid encoding in string"},
        // Columns count characters: the two-byte e-acute is one.
        RefusedCase{"column after UTF-8", "{\"\xc3\xa9\": }", "a.csb: line 1, column 7: invalid value"},
        RefusedCase{"unpaired low surrogate", R"({"a": "\udc00"})",
                    "a.csb: line 1, column 14: an unpaired \\u surrogate is not allowed in a string"},
        RefusedCase{"unpaired high surrogate", R"({"a": "\ud800x"})",
                    "a.csb: line 1, column 8: the surrogate pair in string is invalid"},
        RefusedCase{"duplicate key", "{\"a\": 1,\n \"a\": 2}",
                    "a.csb: line 2, column 4: duplicate key \"a\""},
        RefusedCase{"duplicate key in a nested object", R"({"o": {"a": {"b": 1}, "b": 2, "a": 3}})",
                    "a.csb: line 1, column 33: duplicate key \"a\""},
        RefusedCase{"duplicate key in a big object", manyKeys(40, "\"k3\": 0"),
                    "a.csb: line 1, column 425: duplicate key \"k3\""},
        RefusedCase{"too deep", nested(2049), "a.csb: line 1, column 2054: nested deeper than 2048 levels"},
        RefusedCase{"trailing comma", R"({"a": [1, 2,]})", "a.csb: line 1, column 13: invalid value"},
        RefusedCase{"comment", "{// no\n}", "a.csb: line 1, column 2: missing a name for object member"},
        RefusedCase{"number too big", R"({"a": 1e400})",
                    "a.csb: line 1, column 7: number too big to be stored in double"},
        RefusedCase{"root not an object", "[1]", "a.csb: document: expected an object, got an array"},
        // Faults with no case above, each where a reader of the file would find it.
        RefusedCase{"only white space", " \n\t", "a.csb: line 2, column 2: the document is empty"},
        RefusedCase{"control character in a string", "{\"a\": \"x\ty\"}",
                    "a.csb: line 1, column 9: a control character in a string must be escaped"},
        RefusedCase{"unknown escape", R"({"a": "x\q"})", "a.csb: line 1, column 9: invalid escape character in string"},
        RefusedCase{"bad hex digit", R"({"a": "\u12g4"})",
                    "a.csb: line 1, column 8: incorrect hex digit after \\u escape in string"},
        RefusedCase{"unclosed string", "{\"a\": \"abc}",
                    "a.csb: line 1, column 12: missing a closing quotation mark in string"},
        RefusedCase{"missing colon", R"({"a" 1})", "a.csb: line 1, column 6: missing a colon after a name of object member"},
        RefusedCase{"missing comma in an object", "{\"a\": 1\n \"b\": 2}",
                    "a.csb: line 2, column 2: missing a comma or '}' after an object member"},
        RefusedCase{"missing comma in an array", R"({"a": [1 2]})",
                    "a.csb: line 1, column 10: missing a comma or ']' after an array element"},
        RefusedCase{"unclosed object", "{\"a\": 1", "a.csb: line 1, column 8: missing a comma or '}' after an object member"},
        RefusedCase{"leading zero", R"({"a": 012})", "a.csb: line 1, column 7: a number must not start with 0 and another digit"},
        RefusedCase{"no fraction digits", R"({"a": 1.})", "a.csb: line 1, column 9: missing the fraction part of a number"},
        RefusedCase{"no exponent digits", R"({"a": 1e+})", "a.csb: line 1, column 10: missing the exponent of a number"},
        RefusedCase{"lone minus", R"({"a": -})", "a.csb: line 1, column 8: invalid value"},
        RefusedCase{"misspelt literal", R"({"a": ture})", "a.csb: line 1, column 7: invalid value"},
        RefusedCase{"negative overflow", R"({"a": -1e400})",
                    "a.csb: line 1, column 7: number too big to be stored in double"},
        RefusedCase{"whole number past 64 bits", R"({"a": 18446744073709551616})",
                    "a.csb: line 1, column 7: whole number too big to be stored in 64 bits"},
        RefusedCase{"whole number below 64 bits", R"({"a": -9223372036854775809})",
                    "a.csb: line 1, column 7: whole number too big to be stored in 64 bits"},
        RefusedCase{"byte order mark", "\xef\xbb\xbf{}", "a.csb: line 1, column 1: invalid value"}),
    nameOf);

TEST(JsonReader, AcceptsTheNearMissesOfWhatItRefuses)
{
    // The same key in sibling and nested objects is no duplicate; a closed object forgets its keys.
    EXPECT_EQ(parseError(R"({"a": {"a": 1, "b": {"a": 2}}, "b": {"a": 3}, "c": [{"a": 1}, {"a": 2}]})"),
              "accepted");
    // The generated keys end at k39, so k40 is new, whereas the refused case repeats k3 in an
    // object of the same size.
    EXPECT_EQ(parseError(manyKeys(40, "\"k40\": 0")), "accepted");
    // The deepest text that passes; one more level is the refused "too deep" case.
    EXPECT_EQ(parseError(nested(2048)), "accepted");
    // A surrogate pair, and the last code point below the surrogates.
    EXPECT_EQ(parseError(R"({"a": "\ud83d\ude00 \ud7ff"})"), "accepted");
    // The ends of the number ranges, and a number too small for a double, which is zero.
    EXPECT_EQ(parseError(R"({"a": 18446744073709551615, "b": -9223372036854775808, "c": 1e-400, "d": 0e999})"),
              "accepted");
}

// The second argument of each number() call differs from the value expected, so getting that
// argument back could not pass: "tiny" is asked with 1 because its right answer is 0. The largest
// 64-bit whole number has no exact double, and both sides of the comparison round to 2^64.
TEST(JsonReader, NumbersKeepTheirValue)
{
    const JsonPtr document = parseJsonAsset(R"({"big": 18446744073709551615, "low": -9223372036854775808,
        "tiny": 1e-400, "half": -0.5e0, "max": 1.7976931348623157e308})", "a.csb");
    const Path top("");
    const ObjectReader reader(document->root(), top, "a.csb");
    EXPECT_EQ(reader.number("big", 0), 18446744073709551615.0);
    EXPECT_EQ(reader.number("low", 0), -9223372036854775808.0);
    EXPECT_EQ(reader.number("tiny", 1), 0.0);
    EXPECT_EQ(reader.number("half", 0), -0.5);
    EXPECT_EQ(reader.number("max", 0), 1.7976931348623157e308);
}

// Documents share the thread's buffers one after another; one that is kept must not change while
// others are read and dropped, including one too big for the kept buffers.
TEST(JsonReader, AKeptDocumentOutlivesTheOnesReadAfterIt)
{
    const JsonPtr kept = parseJsonAsset(R"({"name": "kept", "list": ["a", "b"]})", "a.csb");
    // The names are 2^18, 2^20 and 2^22 characters long. `other` is dropped at the end of each
    // round, so the next document is read after the memory of the last was given back, while
    // `kept` is still alive.
    for (int i = 0; i < 3; ++i) {
        const std::string big = "{\"name\": \"" + std::string(std::size_t(1) << (18 + 2 * i), 'x') + "\"}";
        const JsonPtr other = parseJsonAsset(big, "b.csb");
        EXPECT_EQ(other->root()->find("name")->string().size(), std::size_t(1) << (18 + 2 * i));
    }
    // Small documents follow the big ones, so reading is also checked after the largest text has
    // come and gone.
    for (int i = 0; i < 3; ++i) {
        const JsonPtr small = parseJsonAsset(R"({"name": "small"})", "s.csb");
        EXPECT_EQ(small->root()->find("name")->string(), "small");
    }
    // This one stays alive beside `kept`, and both are compared below, so two living documents
    // that shared storage would show up.
    const JsonPtr later = parseJsonAsset(R"({"name": "later"})", "c.csb");
    EXPECT_EQ(kept->root()->find("name")->string(), "kept");
    // Looks at an array element as well as a member, so the nested values of the kept document are
    // checked along with its strings.
    EXPECT_EQ((*kept->root()->find("list"))[1].string(), "b");
    EXPECT_EQ(later->root()->find("name")->string(), "later");
}

TEST(JsonReader, StringsAreDecodedAndOutliveTheText)
{
    // Declared outside the inner block so that it outlives `text`. The values are read only after
    // the text is destroyed, so the document must hold its strings itself.
    JsonPtr document;
    {
        const std::string text = R"({"name": "caf\u00e9 \"two\"", "list": [1, "x"]})";
        document = parseJsonAsset(text, "a.csb");
    }
    const Path top("");
    const ObjectReader reader(document->root(), top, "a.csb");
    EXPECT_EQ(reader.string("name"), "caf\xc3\xa9 \"two\"");
    const JsonValue* list = reader.array("list");
    ASSERT_NE(list, nullptr);
    // Stops the test before the index below if the array is shorter than two.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].string(), "x");
}

} // namespace
} // namespace engine::json
