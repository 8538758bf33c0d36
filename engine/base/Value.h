/*
 * Value holds exactly one alternative of a variant, and type() reads which one from the variant's
 * index. The accessors don't convert: asking for another type than the one held, such as
 * asDouble() on an int, throws std::bad_variant_access.
 */
#pragma once
// A small dynamic value (null, bool, int, double, string, array, string-keyed dictionary): the
// engine's currency for loosely typed data such as message parameters.

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    // Must list the alternatives of data_ in the same order, because type() casts the index
    // straight to this enum.
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v) : data_(std::make_shared<ValueVector>(std::move(v))) {}
    Value(ValueMap v) : data_(std::make_shared<ValueMap>(std::move(v))) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }

    bool asBool() const { return std::get<bool>(data_); }
    int asInt() const { return std::get<int>(data_); }
    double asDouble() const { return std::get<double>(data_); }
    const std::string& asString() const { return std::get<std::string>(data_); }
    const ValueVector& asVector() const { return *std::get<std::shared_ptr<ValueVector>>(data_); }
    const ValueMap& asMap() const { return *std::get<std::shared_ptr<ValueMap>>(data_); }

private:
    // Arrays and dictionaries sit behind shared pointers, so copies of a Value share one
    // container; the accessors expose it as const only.
    std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<ValueVector>,
                 std::shared_ptr<ValueMap>>
        data_;
};

} // namespace engine
