#pragma once
// Taking a drawing library's functions when the first renderer needs them (SDL's, OpenGL ES's,
// EGL's), so that a program that never draws never loads it: the library opened by name, then
// each function looked up, the first one missing named in the report.

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace engine::loading {

// The first of `names` that opens (empty names are passed over); nullptr, with the loader's
// reason in `why`, when none does. Opened for good and globally: it serves its neighbours too.
inline void* openLibrary(std::initializer_list<const char*> names, std::string& why)
{
    for (const char* name : names) {
        if (!name || !*name)
            continue;
        if (void* library = ::dlopen(name, RTLD_NOW | RTLD_GLOBAL))
            return library;
        why = ::dlerror();
    }
    return nullptr;
}

// `symbol` of `library` into `function`; `missing` keeps the first symbol that is not there.
template <class Function>
void lookUp(void* library, const char* symbol, Function& function, const char*& missing)
{
    function = reinterpret_cast<Function>(::dlsym(library, symbol));
    if (!function && !missing)
        missing = symbol;
}

} // namespace engine::loading
