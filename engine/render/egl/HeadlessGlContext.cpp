/*
 * Opens EGL on first use and makes offscreen OpenGL ES 2.0 contexts from it. egl() keeps one
 * function table, display and configuration for the whole process, and every context's creation,
 * switching and destruction goes through them. Each context owns only its surface and its EGL
 * context.
 */
#include "engine/render/egl/HeadlessGlContext.h"

#include "engine/platform/Log.h"
#include "engine/render/LibraryLoading.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

// One list drives both the pointer members of Egl and their lookup by name, so a function added
// here gets both.
#define DAYLOOP_EGL_FUNCTIONS(X)                                                                             \
    X(BindAPI)                                                                                               \
    X(ChooseConfig)                                                                                          \
    X(CreateContext)                                                                                         \
    X(CreatePbufferSurface)                                                                                  \
    X(DestroyContext)                                                                                        \
    X(DestroySurface)                                                                                        \
    X(GetError)                                                                                              \
    X(GetProcAddress)                                                                                        \
    X(Initialize)                                                                                            \
    X(MakeCurrent)

struct Egl {
#define DAYLOOP_EGL_POINTER(name) decltype(&::egl##name) name = nullptr;
    DAYLOOP_EGL_FUNCTIONS(DAYLOOP_EGL_POINTER)
#undef DAYLOOP_EGL_POINTER
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
};

// Has to run before any further EGL call on the thread: eglGetError reports on the latest call and
// then resets. The buffer suffices, as a 32-bit code takes at most 11 characters with its prefix
// and terminator.
std::string failure(const Egl& egl, const char* what)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%x", unsigned(egl.GetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// EGL and the one display every context shares, opened once; nullptr (reported once) if not.
const Egl* openEgl()
{
    // Static because callers keep the returned pointer for as long as the program runs.
    static Egl egl;
    std::string why;
    void* library = loading::openLibrary({"libEGL.so.1"}, why);
    if (!library) {
        log::error("cannot draw with OpenGL ES: cannot load EGL: " + why);
        return nullptr;
    }
    // Shared by all the lookups, so a single test after the list covers them.
    const char* missing = nullptr;
#define DAYLOOP_EGL_LOOKUP(name) loading::lookUp(library, "egl" #name, egl.name, missing);
    DAYLOOP_EGL_FUNCTIONS(DAYLOOP_EGL_LOOKUP)
#undef DAYLOOP_EGL_LOOKUP
    if (missing) {
        log::error(std::string("cannot draw with OpenGL ES: EGL has no ") + missing);
        return nullptr;
    }
    // An extension function, so it is asked for at run time; without it the display stays
    // EGL_NO_DISPLAY and opening fails below.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(egl.GetProcAddress("eglGetPlatformDisplayEXT"));
    egl.display = getPlatformDisplay
                      ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                      : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (egl.display == EGL_NO_DISPLAY || !egl.Initialize(egl.display, &major, &minor)) {
        log::error("cannot draw with OpenGL ES: " + failure(egl, "opening Mesa's surfaceless display"));
        return nullptr;
    }
    // Pairs of attribute and value, ended by EGL_NONE. The colour sizes are minimums, not exact
    // matches.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_NONE};
    EGLint found = 0;
    // eglChooseConfig can succeed with no match at all, hence the test of `found` as well.
    if (!egl.ChooseConfig(egl.display, wanted, &egl.config, 1, &found) || found < 1) {
        log::error("cannot draw with OpenGL ES: " +
                   failure(egl, "choosing an RGBA8 OpenGL ES 2.0 configuration"));
        return nullptr;
    }
    return &egl;
}

// The static's initialiser runs once, even if several threads arrive together. A nullptr is kept
// like a success, so a failed opening is neither retried nor logged again.
const Egl* egl()
{
    static const Egl* opened = openEgl();
    return opened;
}

} // namespace

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::create(int width, int height)
{
    const Egl* e = egl();
    if (!e)
        return nullptr; // reported
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = e->CreatePbufferSurface(e->display, e->config, size);
    if (surface == EGL_NO_SURFACE) {
        log::error("cannot draw with OpenGL ES: " + failure(*e, "making an offscreen surface"));
        return nullptr;
    }
    // The bound API is a setting of the thread that decides what kind of context eglCreateContext
    // makes, so it is set first.
    e->BindAPI(EGL_OPENGL_ES_API);
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = e->CreateContext(e->display, e->config, EGL_NO_CONTEXT, version);
    if (context == EGL_NO_CONTEXT) {
        // The message is built before DestroySurface, whose own result would replace the error
        // code. Nothing owns the surface yet, so it is freed by hand.
        log::error("cannot draw with OpenGL ES: " + failure(*e, "making an OpenGL ES 2.0 context"));
        e->DestroySurface(e->display, surface);
        return nullptr;
    }
    // From here the object owns both handles, and the early return below frees them through the
    // destructor.
    std::unique_ptr<HeadlessGlContext> made(new HeadlessGlContext(surface, context));
    if (!made->makeCurrent()) {
        log::error("cannot draw with OpenGL ES: " + failure(*e, "making the context current"));
        return nullptr;
    }
    return made;
}

HeadlessGlContext::~HeadlessGlContext()
{
    // Not null here: an object is made only after egl() has succeeded, and that result never
    // changes.
    const Egl* e = egl();
    // EGL puts off destroying a context while it is current, so it is released first. This leaves
    // the thread with no current context, whichever one it had; another context used there must be
    // made current again.
    e->MakeCurrent(e->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    e->DestroyContext(e->display, context_);
    e->DestroySurface(e->display, surface_);
}

bool HeadlessGlContext::makeCurrent() const
{
    const Egl* e = egl();
    // The one surface serves for drawing and reading, so pixels read back are those drawn.
    return e->MakeCurrent(e->display, surface_, surface_, context_) == EGL_TRUE;
}

} // namespace engine
