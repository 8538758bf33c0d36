// The natives of com.pomovarn.dayloop.OffscreenSurface: the engine's headless OpenGL ES 2.0
// context (Mesa's surfaceless EGL platform), current on the thread that made it, for the desktop
// driver's game view. A helper of the driver only: the game's library knows nothing of it.

#include "engine/render/egl/HeadlessGlContext.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Surface {
    std::unique_ptr<engine::HeadlessGlContext> context;
    int width = 0, height = 0;
};
// Never destroyed: at the JVM's exit EGL may already be gone, and the process takes the context.
Surface& current = *new Surface;

bool make(int width, int height)
{
    current = {};
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "offscreen surface: no surface of %d by %d pixels\n", width, height);
        return false;
    }
    current.context = engine::HeadlessGlContext::create(width, height); // a failure is reported
    if (!current.context)
        return false;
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
    // Current already on the view's thread; on any other the context cannot be had.
    if (!current.context || !current.context->makeCurrent()) {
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
    current = {};
}

} // extern "C"
