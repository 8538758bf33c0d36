/*
 * Opens the SDL library at run time and fills one table of function pointers that later callers
 * share; a library that cannot be opened, or that has a name missing, is logged and gives nullptr.
 */
#include "engine/render/sdl/SdlLibrary.h"

#include "engine/platform/Log.h"

#include "engine/render/LibraryLoading.h"

#include <string>

namespace engine::sdl {
namespace {

const Functions* load()
{
    // The library's usual name first; then the file the build found (another system, another name).
    std::string why;
    void* library = loading::openLibrary({"libSDL2-2.0.so.0", DAYLOOP_SDL_LIBRARY}, why);
    if (!library) {
        log::error("cannot draw: cannot load SDL: " + why);
        return nullptr;
    }
    static Functions functions;
    const char* missing = nullptr;
#define DAYLOOP_SDL_LOOKUP(name) loading::lookUp(library, "SDL_" #name, functions.name, missing);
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
    // A local static is initialised once, even with several threads calling, so a failed load is
    // remembered as nullptr and not tried again.
    static const Functions* loaded = load();
    return loaded;
}

} // namespace engine::sdl
