// The natives of com.pomovarn.dayloop.OffscreenSurface: an offscreen OpenGL ES 2.0 surface and
// context on Mesa's surfaceless EGL platform, current on the thread that made it, for the desktop
// driver's game view. A helper of the driver only: the game's library knows nothing of it.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <vector>

namespace {

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0, height = 0;
};
Surface current;

bool fail(const char* what)
{
    std::fprintf(stderr, "offscreen surface: %s failed (EGL error 0x%x)\n", what, eglGetError());
    return false;
}

EGLDisplay surfacelessDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return getPlatformDisplay
               ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
               : EGL_NO_DISPLAY;
}

void release()
{
    if (current.display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(current.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (current.context != EGL_NO_CONTEXT)
        eglDestroyContext(current.display, current.context);
    if (current.surface != EGL_NO_SURFACE)
        eglDestroySurface(current.display, current.surface);
    eglReleaseThread();
    current = Surface{current.display};
}

bool make(int width, int height)
{
    release();
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return fail("a surface of that size");
    if (current.display == EGL_NO_DISPLAY) {
        current.display = surfacelessDisplay();
        EGLint major = 0, minor = 0;
        if (current.display == EGL_NO_DISPLAY || !eglInitialize(current.display, &major, &minor)) {
            current.display = EGL_NO_DISPLAY;
            return fail("opening Mesa's surfaceless display");
        }
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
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
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(current.display, configAttributes, &config, 1, &configs) || configs < 1)
        return fail("choosing an RGBA8 OpenGL ES 2.0 configuration");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    current.surface = eglCreatePbufferSurface(current.display, config, surfaceAttributes);
    if (current.surface == EGL_NO_SURFACE)
        return fail("making the surface");
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    current.context = eglCreateContext(current.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (current.context == EGL_NO_CONTEXT) {
        release();
        return fail("making the context");
    }
    if (!eglMakeCurrent(current.display, current.surface, current.surface, current.context)) {
        release();
        return fail("making the context current");
    }
    current.width = width;
    current.height = height;
    return true;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_pomovarn_dayloop_OffscreenSurface_make(JNIEnv*, jclass, jint width,
                                                                           jint height)
{
    return make(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jbyteArray JNICALL Java_com_pomovarn_dayloop_OffscreenSurface_readFrame(JNIEnv* env, jclass)
{
    if (current.context == EGL_NO_CONTEXT || eglGetCurrentContext() != current.context) {
        std::fprintf(stderr, "offscreen surface: no surface current on this thread to read\n");
        return nullptr;
    }
    const std::size_t row = std::size_t(current.width) * 4;
    std::vector<unsigned char> pixels(row * std::size_t(current.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, current.width, current.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    jbyteArray frame = env->NewByteArray(static_cast<jsize>(pixels.size()));
    if (!frame)
        return nullptr;
    // GL's rows run from the bottom.
    for (int y = 0; y < current.height; ++y)
        env->SetByteArrayRegion(
            frame, static_cast<jsize>(row * std::size_t(y)), static_cast<jsize>(row),
            reinterpret_cast<const jbyte*>(pixels.data() + row * std::size_t(current.height - 1 - y)));
    return frame;
}

JNIEXPORT void JNICALL Java_com_pomovarn_dayloop_OffscreenSurface_release(JNIEnv*, jclass)
{
    release();
}

} // extern "C"
