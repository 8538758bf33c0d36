// The asset parser's own checks: what it must refuse with a line and column, and the near misses it
// must still accept.

#include "engine/nodefile/JsonReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace engine::json {
namespace {

// Gives a refusal's message or the word "accepted", so one string comparison covers both outcomes.
// Exceptions other than DataError are not caught and fail the test.
std::string parseError(const std::string& text)
{
    try {
        parseJsonAsset(text, "a.csb");
    } catch (const DataError& error) {
        return error.what();
    }
    return "accepted";
}

// Counts the object as the first level and adds depth - 1 arrays, so nested(2) is {"a": []}. A
// depth below 2 does not give a valid document.
std::string nested(int depth)
{
    return "{\"a\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// An object of `count` distinct keys k0, k1, ..., then `extra` verbatim.
std::string manyKeys(int count, const std::string& extra)
{
    // The loop leaves a comma after its last member, which `extra` must follow with one of its
    // own: manyKeys(1, "\"b\": 2") gives {"k0": 0, "b": 2}.
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    return text + extra + "}";
}

// The text keeps its own length, so the cases with a NUL byte reach the parser whole, including
// what comes after that byte.
struct RefusedCase {
    const char* what;
    std::string text;
    std::string line;
};

// Builds a case name that Google Test accepts by putting an underscore for each character that is
// not a letter or digit: "too deep" becomes "too_deep". The results must stay distinct within the
// suite.
std::string nameOf(const ::testing::TestParamInfo<RefusedCase>& info)
{
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Adds no state; it ties the parameter type to the suite so that TEST_P and the list of cases
// below can use it.
class RefusedText : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedText, GivesTheLineColumnAndReason)
{
    EXPECT_EQ(parseError(GetParam().text), GetParam().line);
}

// The whole message is compared, so a change of wording or column breaks a case. The place varies
// by fault: an escaped NUL is reported at the closing quote, column 15, but an unpaired high
// surrogate at its backslash, column 8. In the trailing comma case column 13 is the bracket found
// where a value was due.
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
        RefusedCase{"root not an object", "[1]", "a.csb: document: expected an object, got an array"}),
    nameOf);

TEST(JsonReader, AcceptsTheNearMissesOfWhatItRefuses)
{
    // The same key in sibling and nested objects is no duplicate; a closed object forgets its keys.
    EXPECT_EQ(parseError(R"({"a": {"a": 1, "b": {"a": 2}}, "b": {"a": 3}, "c": [{"a": 1}, {"a": 2}]})"),
              "accepted");
    // Forty keys run from k0 to k39, so the added k40 repeats none of them.
    EXPECT_EQ(parseError(manyKeys(40, "\"k40\": 0")), "accepted");
    // Exactly at the limit of 2048 levels; the refused case has one more.
    EXPECT_EQ(parseError(nested(2048)), "accepted");
    // A surrogate pair, and the last code point below the surrogates.
    EXPECT_EQ(parseError(R"({"a": "\ud83d\ude00 \ud7ff"})"), "accepted");
}

TEST(JsonReader, StringsAreDecodedAndOutliveTheText)
{
    // Outlives the block that holds the text, so the checks below read a document whose source is
    // already destroyed.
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
    // Must hold before the second element is read.
    ASSERT_EQ(list->Size(), 2u);
    // Compares the characters; comparing the returned pointer with the literal would test
    // addresses.
    EXPECT_STREQ((*list)[1].GetString(), "x");
}

} // namespace
} // namespace engine::json
