#include "engine/nodefile/JsonReader.h"

#include <cmath>
#include <vector>

namespace engine::json {
namespace {

std::string numberText(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

const char* typeName(const json_t* value)
{
    switch (json_typeof(value)) {
    case JSON_OBJECT: return "an object";
    case JSON_ARRAY: return "an array";
    case JSON_STRING: return "a string";
    case JSON_INTEGER:
    case JSON_REAL: return "a number";
    case JSON_TRUE:
    case JSON_FALSE: return "a boolean";
    case JSON_NULL: return "null";
    }
    return "something else";
}

[[noreturn]] void failAt(const Path& path, const std::string& file, const std::string& reason)
{
    throw DataError(file, path.str(), reason);
}

std::string expected(const char* what, const json_t* got) { return std::string("expected ") + what + ", got " + typeName(got); }

} // namespace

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

JsonPtr parseJsonAsset(const std::string& text, const std::string& file)
{
    json_error_t error;
    JsonPtr document(json_loadb(text.data(), text.size(), JSON_REJECT_DUPLICATES, &error));
    if (!document)
        throw DataError(file, "line " + std::to_string(error.line) + ", column " + std::to_string(error.column),
                        error.text);
    if (!json_is_object(document.get()))
        throw DataError(file, "document", expected("an object", document.get()));
    return document;
}

double readNumber(const json_t* value, const Path& path, const std::string& file)
{
    if (!json_is_number(value))
        failAt(path, file, expected("a number", value));
    const double number = json_number_value(value);
    if (!std::isfinite(number))
        failAt(path, file, "expected a finite number");
    return number;
}

Vec2 readVec2(const json_t* value, const Path& path, const std::string& file)
{
    if (!json_is_array(value) || json_array_size(value) != 2 || !json_is_number(json_array_get(value, 0)) ||
        !json_is_number(json_array_get(value, 1)))
        failAt(path, file, json_is_array(value) ? "expected [x, y], two numbers" : expected("[x, y]", value));
    return {static_cast<float>(readNumber(json_array_get(value, 0), path.index(0), file)),
            static_cast<float>(readNumber(json_array_get(value, 1), path.index(1), file))};
}

Vec2 readScale(const json_t* value, const Path& path, const std::string& file)
{
    if (json_is_number(value)) {
        const float s = static_cast<float>(readNumber(value, path, file));
        return {s, s};
    }
    if (!json_is_array(value))
        failAt(path, file, expected("a number or [sx, sy]", value));
    return readVec2(value, path, file);
}

ObjectReader::ObjectReader(const json_t* value, const Path& path, const std::string& file)
    : object_(value), path_(path), file_(file)
{
    if (!json_is_object(value))
        failAt(path, file, expected("an object", value));
}

void ObjectReader::fail(const char* key, const std::string& reason) const { failAt(path_.member(key), file_, reason); }

void ObjectReader::failHere(const std::string& reason) const { failAt(path_, file_, reason); }

std::string ObjectReader::string(const char* key, std::string fallback) const
{
    const json_t* value = get(key);
    if (!value)
        return fallback;
    if (!json_is_string(value))
        fail(key, expected("a string", value));
    return std::string(json_string_value(value), json_string_length(value));
}

std::string ObjectReader::requiredString(const char* key) const
{
    if (!has(key))
        failHere(std::string("\"") + key + "\" is missing");
    std::string value = string(key);
    if (value.empty())
        fail(key, "must not be empty");
    return value;
}

double ObjectReader::number(const char* key, double fallback) const
{
    const json_t* value = get(key);
    return value ? readNumber(value, path_.member(key), file_) : fallback;
}

double ObjectReader::numberIn(const char* key, double fallback, double min, double max) const
{
    const double value = number(key, fallback);
    if (value < min || value > max)
        fail(key, numberText(value) + " is out of range " + numberText(min) + ".." + numberText(max));
    return value;
}

int ObjectReader::integer(const char* key, int fallback) const
{
    const json_t* value = get(key);
    if (!value)
        return fallback;
    const double number = readNumber(value, path_.member(key), file_);
    if (number != std::floor(number) || number < -2147483648.0 || number > 2147483647.0)
        fail(key, "expected a whole number, got " + numberText(number));
    return static_cast<int>(number);
}

int ObjectReader::integerIn(const char* key, int fallback, int min, int max) const
{
    const int value = integer(key, fallback);
    if (value < min || value > max)
        fail(key, std::to_string(value) + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
    return value;
}

bool ObjectReader::boolean(const char* key, bool fallback) const
{
    const json_t* value = get(key);
    if (!value)
        return fallback;
    if (!json_is_boolean(value))
        fail(key, expected("true or false", value));
    return json_is_true(value);
}

Vec2 ObjectReader::vec2(const char* key, Vec2 fallback) const
{
    const json_t* value = get(key);
    return value ? readVec2(value, path_.member(key), file_) : fallback;
}

Vec2 ObjectReader::scale(const char* key, Vec2 fallback) const
{
    const json_t* value = get(key);
    return value ? readScale(value, path_.member(key), file_) : fallback;
}

namespace {
// Reads n channels 0..255 into out.
void readChannels(const ObjectReader& reader, const char* key, const char* shape, std::size_t n, float* out)
{
    const json_t* value = reader.get(key);
    if (!json_is_array(value) || json_array_size(value) != n)
        reader.fail(key, std::string("expected ") + shape);
    for (std::size_t i = 0; i < n; ++i) {
        const Path at = reader.path().member(key).index(static_cast<int>(i));
        const double channel = readNumber(json_array_get(value, i), at, reader.file());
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

const json_t* ObjectReader::array(const char* key) const
{
    const json_t* value = get(key);
    if (value && !json_is_array(value))
        fail(key, expected("an array", value));
    return value;
}

} // namespace engine::json
