#include "engine/render/gles/GlesLibrary.h"

#include "engine/platform/Log.h"

#include <string>

#if !DAYLOOP_GLES_LINKED
#include <dlfcn.h>
#endif

namespace engine::gles {
namespace {

#if DAYLOOP_GLES_LINKED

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
    void* library = ::dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        log::error(std::string("cannot draw with OpenGL ES: cannot load libGLESv2: ") + ::dlerror());
        return nullptr;
    }
    static Functions functions;
    const char* missing = nullptr;
#define DAYLOOP_GLES_LOOKUP(name)                                                                            \
    functions.name = reinterpret_cast<decltype(functions.name)>(::dlsym(library, "gl" #name));               \
    if (!functions.name && !missing)                                                                         \
        missing = "gl" #name;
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
    static const Functions* loaded = load();
    return loaded;
}

} // namespace engine::gles
