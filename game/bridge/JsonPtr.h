#pragma once
// Owning handles for Jansson values and the text it allocates.

#include <jansson.h>

#include <cstdlib>
#include <memory>

namespace bridge {

struct JsonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};
using JsonPtr = std::unique_ptr<json_t, JsonRelease>;

struct JsonTextFree {
    void operator()(char* text) const { std::free(text); }
};
using JsonText = std::unique_ptr<char, JsonTextFree>;

} // namespace bridge
