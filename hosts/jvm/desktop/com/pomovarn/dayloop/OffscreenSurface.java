package com.pomovarn.dayloop;

/**
 * The desktop's stand-in for a phone's view surface: an offscreen OpenGL ES 2.0 surface and context
 * (EGL on Mesa, no display needed), made current on the calling thread. Its natives are in
 * libdayloop_offscreen.so, a helper of the desktop driver, not in the game's library.
 */
final class OffscreenSurface {
    private OffscreenSurface() {}

    /** Makes a surface of width by height pixels and its context, current on this thread; false (reported) on failure. */
    static native boolean make(int width, int height);

    /** The surface's pixels, RGBA, rows from the top; null (reported) without a surface. */
    static native byte[] readFrame();

    /** Lets the context and the surface go, as Android does with a view's context. */
    static native void release();
}
