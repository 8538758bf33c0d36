#pragma once
// Owning handles for Jansson values and the text it allocates (settings file, host messages).

#include <jansson.h>

#include <cstdlib>
#include <memory>

namespace engine {

struct JanssonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};
using JanssonPtr = std::unique_ptr<json_t, JanssonRelease>;

struct JanssonTextFree {
    void operator()(char* text) const { std::free(text); }
};
using JanssonText = std::unique_ptr<char, JanssonTextFree>;

} // namespace engine
