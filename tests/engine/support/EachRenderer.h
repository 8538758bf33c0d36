#pragma once
// Render tests run with each backend: SDL's renderer, and OpenGL ES 2.0 on a headless EGL
// context. Where this machine has no GL (the arm64 run under an emulator) the GL half is skipped,
// saying so; everywhere else it must draw.

#include "engine/platform/Log.h"
#include "engine/render/Offscreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace engine::test {

inline const char* rendererName(RendererKind kind)
{
    return kind == RendererKind::Sdl ? "Sdl" : "Gles";
}

// Why no GL context can be had here, or "" (tried once; the reason is logged then).
inline const std::string& glesMissing()
{
    static const std::string why = offscreenRenderer(RendererKind::Gles, 16, 16)
                                       ? std::string()
                                       : std::string("no OpenGL ES here (the reason is logged above)");
    return why;
}

inline const auto kEachRenderer = ::testing::Values(RendererKind::Sdl, RendererKind::Gles);

// A fixture's renderer kind, and the renderers it makes; skips the GL half where GL cannot be had.
class RendererFixture {
protected:
    explicit RendererFixture(RendererKind kind) : kind_(kind) {}
    bool skipped() const { return kind_ == RendererKind::Gles && !glesMissing().empty(); }
    std::unique_ptr<Renderer> makeRenderer(int width = 640, int height = 960) const
    {
        std::unique_ptr<Renderer> renderer = offscreenRenderer(kind_, width, height);
        EXPECT_TRUE(renderer) << "no " << rendererName(kind_) << " renderer";
        return renderer;
    }
    RendererKind kind() const { return kind_; }

private:
    RendererKind kind_;
};

// Test names: the backend, then the case's own name.
struct RendererCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<RendererKind, Case>>& tested) const
    {
        return std::string(rendererName(std::get<0>(tested.param))) + "_" + std::get<1>(tested.param).name;
    }
    std::string operator()(const ::testing::TestParamInfo<RendererKind>& tested) const
    {
        return rendererName(tested.param);
    }
};

} // namespace engine::test

namespace engine {

// A renderer parameter in test output, beside RendererKind so GoogleTest finds it.
inline void PrintTo(RendererKind kind, std::ostream* os)
{
    *os << test::rendererName(kind);
}

} // namespace engine

// In a fixture's SetUp: skip the GL half where there is no GL.
#define DAYLOOP_SKIP_WITHOUT_RENDERER()                                                                      \
    do {                                                                                                     \
        if (skipped())                                                                                       \
            GTEST_SKIP() << ::engine::test::glesMissing();                                                   \
    } while (false)
