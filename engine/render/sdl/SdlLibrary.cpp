#include "engine/render/sdl/SdlLibrary.h"

#include "engine/platform/Log.h"

#include <string>

#include <dlfcn.h>

namespace engine::sdl {
namespace {

// The library's usual name first; then the file the build found (another system, another name).
void* openLibrary(std::string& why)
{
    for (const char* name : {"libSDL2-2.0.so.0", DAYLOOP_SDL_LIBRARY}) {
        if (!*name)
            continue;
        if (void* library = ::dlopen(name, RTLD_NOW | RTLD_GLOBAL))
            return library;
        why = ::dlerror();
    }
    return nullptr;
}

const Functions* load()
{
    std::string why;
    void* library = openLibrary(why);
    if (!library) {
        log::error("cannot draw: cannot load SDL: " + why);
        return nullptr;
    }
    static Functions functions;
    const char* missing = nullptr;
#define DAYLOOP_SDL_LOOKUP(name)                                                                             \
    functions.name = reinterpret_cast<decltype(functions.name)>(::dlsym(library, "SDL_" #name));             \
    if (!functions.name && !missing)                                                                         \
        missing = "SDL_" #name;
    DAYLOOP_SDL_DRAWING(DAYLOOP_SDL_LOOKUP)
#undef DAYLOOP_SDL_LOOKUP
    if (missing) {
        log::error(std::string("cannot draw: the SDL library has no ") + missing);
        return nullptr;
    }
    return &functions;
}

} // namespace

const Functions* functions()
{
    static const Functions* loaded = load();
    return loaded;
}

} // namespace engine::sdl
