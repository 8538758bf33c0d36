/*
 * Supplies the table of OpenGL ES functions, filled from the linked library or by looking names up
 * in libGLESv2, as DAYLOOP_GLES_LINKED decides. Callers see only functions().
 */
#include "engine/render/gles/GlesLibrary.h"

#include "engine/platform/Log.h"

#include <string>

#if !DAYLOOP_GLES_LINKED
#include "engine/render/LibraryLoading.h"
#endif

namespace engine::gles {
namespace {

#if DAYLOOP_GLES_LINKED

// Cannot fail: the linker has already resolved every address.
const Functions* load()
{
    static Functions functions;
#define DAYLOOP_GLES_TAKE(name) functions.name = &::gl##name;
    DAYLOOP_GLES_FUNCTIONS(DAYLOOP_GLES_TAKE)
#undef DAYLOOP_GLES_TAKE
    return &functions;
}

#else

const Functions* load()
{
    std::string why;
    void* library = loading::openLibrary({"libGLESv2.so.2"}, why);
    if (!library) {
        log::error("cannot draw with OpenGL ES: cannot load libGLESv2: " + why);
        return nullptr;
    }
    // Static, so the returned pointer outlives the call.
    static Functions functions;
    const char* missing = nullptr;
#define DAYLOOP_GLES_LOOKUP(name) loading::lookUp(library, "gl" #name, functions.name, missing);
    DAYLOOP_GLES_FUNCTIONS(DAYLOOP_GLES_LOOKUP)
#undef DAYLOOP_GLES_LOOKUP
    if (missing) {
        log::error(std::string("cannot draw with OpenGL ES: libGLESv2 has no ") + missing);
        return nullptr;
    }
    return &functions;
}

#endif

} // namespace

const Functions* functions()
{
    // Loads on the first call; a nullptr is kept too, so a failure is logged once and not retried.
    static const Functions* loaded = load();
    return loaded;
}

} // namespace engine::gles
