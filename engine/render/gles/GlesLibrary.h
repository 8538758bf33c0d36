#pragma once
// The OpenGL ES 2.0 functions the GLES renderer uses, and nothing of ES 3 or desktop GL, so that
// the same code draws on every Android device and in every browser as WebGL 1.
//
// Where the program is linked against GLES (a phone's app, the browser build: DAYLOOP_GLES_LINKED)
// they are the library's own; elsewhere they are taken from libGLESv2 the first time a renderer
// is made, so that a program that never draws with GL (the runner without --renderer gles) starts
// without loading it.

#include <GLES2/gl2.h>

namespace engine::gles {

// Every GL function drawing uses.
#define DAYLOOP_GLES_FUNCTIONS(X)                                                                            \
    X(ActiveTexture)                                                                                         \
    X(AttachShader)                                                                                          \
    X(BindAttribLocation)                                                                                    \
    X(BindBuffer)                                                                                            \
    X(BindTexture)                                                                                           \
    X(BlendFuncSeparate)                                                                                     \
    X(BufferData)                                                                                            \
    X(BufferSubData)                                                                                         \
    X(Clear)                                                                                                 \
    X(ClearColor)                                                                                            \
    X(CompileShader)                                                                                         \
    X(CreateProgram)                                                                                         \
    X(CreateShader)                                                                                          \
    X(DeleteBuffers)                                                                                         \
    X(DeleteProgram)                                                                                         \
    X(DeleteShader)                                                                                          \
    X(DeleteTextures)                                                                                        \
    X(Disable)                                                                                               \
    X(DrawElements)                                                                                          \
    X(Enable)                                                                                                \
    X(EnableVertexAttribArray)                                                                               \
    X(Finish)                                                                                                \
    X(Flush)                                                                                                 \
    X(GenBuffers)                                                                                            \
    X(GenTextures)                                                                                           \
    X(GetError)                                                                                              \
    X(GetIntegerv)                                                                                           \
    X(GetProgramInfoLog)                                                                                     \
    X(GetProgramiv)                                                                                          \
    X(GetShaderInfoLog)                                                                                      \
    X(GetShaderiv)                                                                                           \
    X(GetString)                                                                                             \
    X(GetUniformLocation)                                                                                    \
    X(LinkProgram)                                                                                           \
    X(PixelStorei)                                                                                           \
    X(ReadPixels)                                                                                            \
    X(Scissor)                                                                                               \
    X(ShaderSource)                                                                                          \
    X(TexImage2D)                                                                                            \
    X(TexParameteri)                                                                                         \
    X(Uniform1iv)                                                                                            \
    X(UseProgram)                                                                                            \
    X(VertexAttribPointer)                                                                                   \
    X(Viewport)

struct Functions {
#define DAYLOOP_GLES_POINTER(name) decltype(&::gl##name) name = nullptr;
    DAYLOOP_GLES_FUNCTIONS(DAYLOOP_GLES_POINTER)
#undef DAYLOOP_GLES_POINTER
};

// The functions, loading them on the first call; nullptr when they cannot be had (reported once).
const Functions* functions();

// The functions, for code that runs only once a renderer exists (they are loaded by then).
inline const Functions& gl()
{
    return *functions();
}

} // namespace engine::gles
