// Pictures as large as the screen and far larger, turned, mirrored and magnified, drawn by each
// renderer. SDL's software renderer picked the wrong part of a large picture in its triangles (or
// read outside it and crashed), and its mirrored copies asked for memory the size of the whole
// magnified picture. Every pixel of the frame is checked against the point of the picture that
// the quad puts there.

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/render/Offscreen.h"
#include "engine/render/PngFile.h"
#include "engine/render/QuadReading.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"
#include "support/DamagedPng.h"
#include "support/EachRenderer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <dlfcn.h>

namespace engine {
namespace {

constexpr int kPictureWidth = 1280, kPictureHeight = 1920; // the menu's background, as the game ships it

// Red grows to the right and green downwards, one step per five texels: where a picture's pixel
// lands on the frame tells which of its pixels it is, through any smoothing.
int redAt(double texelX)
{
    return int(std::lround(std::clamp(texelX - 0.5, 0.0, kPictureWidth - 1.0) * 255 / (kPictureWidth - 1)));
}
int greenAt(double texelY)
{
    return int(std::lround(std::clamp(texelY - 0.5, 0.0, kPictureHeight - 1.0) * 255 / (kPictureHeight - 1)));
}
constexpr int kBlue = 200;

// The largest block SDL asks for while it is watched (SDL lets a program put its own allocator in).
class SdlAllocations {
public:
    SdlAllocations()
    {
        get_ = reinterpret_cast<GetFunctions>(::dlsym(RTLD_DEFAULT, "SDL_GetMemoryFunctions"));
        set_ = reinterpret_cast<SetFunctions>(::dlsym(RTLD_DEFAULT, "SDL_SetMemoryFunctions"));
        if (!get_ || !set_)
            return;
        get_(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        set_(watchedMalloc, watchedCalloc, watchedRealloc, free_); // blocks are freed as before
    }
    ~SdlAllocations()
    {
        if (set_)
            set_(malloc_, calloc_, realloc_, free_);
    }
    bool watching() const { return set_ != nullptr; }
    static std::size_t largest() { return largest_; }

private:
    using Malloc = void* (*)(std::size_t);
    using Calloc = void* (*)(std::size_t, std::size_t);
    using Realloc = void* (*)(void*, std::size_t);
    using Free = void (*)(void*);
    using GetFunctions = void (*)(Malloc*, Calloc*, Realloc*, Free*);
    using SetFunctions = int (*)(Malloc, Calloc, Realloc, Free);

    static void note(std::size_t bytes)
    {
        std::size_t seen = largest_;
        while (bytes > seen && !largest_.compare_exchange_weak(seen, bytes)) {
        }
    }
    static void* watchedMalloc(std::size_t bytes) { return note(bytes), malloc_(bytes); }
    static void* watchedCalloc(std::size_t count, std::size_t bytes)
    {
        return note(count * bytes), calloc_(count, bytes);
    }
    static void* watchedRealloc(void* block, std::size_t bytes)
    {
        return note(bytes), realloc_(block, bytes);
    }

    GetFunctions get_ = nullptr;
    SetFunctions set_ = nullptr;
    static inline Malloc malloc_ = nullptr;
    static inline Calloc calloc_ = nullptr;
    static inline Realloc realloc_ = nullptr;
    static inline Free free_ = nullptr;
    static inline std::atomic<std::size_t> largest_{0};
};

struct Placement {
    const char* name;
    float scaleX, scaleY, rotation;
    int opacity = 255;
};
void PrintTo(const Placement& c, std::ostream* os)
{
    *os << c.name;
}

class LargePictures : public ::testing::TestWithParam<std::tuple<Placement, int, RendererKind>> {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new test::TempDir;
        RgbaImage picture{kPictureWidth, kPictureHeight,
                          std::vector<std::uint8_t>(std::size_t(kPictureWidth) * kPictureHeight * 4)};
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                std::uint8_t* p = &picture.pixels[(std::size_t(y) * kPictureWidth + x) * 4];
                p[0] = std::uint8_t(redAt(x + 0.5));
                p[1] = std::uint8_t(greenAt(y + 0.5));
                p[2] = kBlue;
                p[3] = 255;
            }
        ASSERT_TRUE(writePngFile(*folder_ / "background.png", picture.rows()));
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override
    {
        Files::instance().setRoot(folder_->path());
        TextureCache::instance().setContentScale(2); // as the game loads its pictures
    }
    void TearDown() override
    {
        TextureCache::instance().removeAllTextures();
        TextureCache::instance().setContentScale(1);
        Files::instance().setRoot(".");
    }

    static inline test::TempDir* folder_ = nullptr;
};

// Pixels that show the wrong part of the picture (by more than `tolerance` in a channel), or
// anything where the picture is not; pixels within two of the picture's edges are not judged.
struct Judged {
    int wrong = 0;
    std::string first;
};

Judged judge(const RgbaImage& frame, const DrawQuad& quad, Size design, int opacity)
{
    const TargetMapping mapping = TargetMapping::between(design, {float(frame.width), float(frame.height)});
    // The quad in target pixels, in doubles: its corner may lie millions of pixels away.
    const Vec2 c0 = mapping.toTarget(quad.corners[0]), c1 = mapping.toTarget(quad.corners[1]),
               c3 = mapping.toTarget(quad.corners[3]);
    const double ax = double(c1.x) - c0.x, ay = double(c1.y) - c0.y, bx = double(c3.x) - c0.x,
                 by = double(c3.y) - c0.y;
    const double det = ax * by - ay * bx, acrossPixels = std::hypot(ax, ay), upPixels = std::hypot(bx, by);
    constexpr double kEdge = 2, kTolerance = 4;
    Judged judged;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const double dx = x + 0.5 - c0.x, dy = y + 0.5 - c0.y;
            const double a = (dx * by - dy * bx) / det, b = (ax * dy - ay * dx) / det;
            // Distance to the nearest edge in pixels, negative outside.
            const double inside =
                std::min({a * acrossPixels, (1 - a) * acrossPixels, b * upPixels, (1 - b) * upPixels});
            if (std::abs(inside) <= kEdge)
                continue;
            const std::uint8_t* p = frame.at(x, y);
            int expected[3] = {0, 0, 0};
            if (inside > 0) {
                expected[0] = redAt(a * kPictureWidth) * opacity / 255;
                expected[1] = greenAt((1 - b) * kPictureHeight) * opacity / 255;
                expected[2] = kBlue * opacity / 255;
            }
            if (std::abs(p[0] - expected[0]) <= kTolerance && std::abs(p[1] - expected[1]) <= kTolerance &&
                std::abs(p[2] - expected[2]) <= kTolerance)
                continue;
            if (judged.wrong++ == 0) {
                std::ostringstream first;
                first << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", " << int(p[1]) << ", "
                      << int(p[2]) << "), expected (" << expected[0] << ", " << expected[1] << ", "
                      << expected[2] << ")";
                judged.first = first.str();
            }
        }
    return judged;
}

TEST_P(LargePictures, EveryPixelShowsThePartOfThePictureThatLandsThere)
{
    const auto& [placement, shotScale, kind] = GetParam();
    if (kind == RendererKind::Gles && !test::glesMissing().empty())
        GTEST_SKIP() << test::glesMissing();
    const Size design{640, 960};
    std::unique_ptr<Renderer> renderer = offscreenRenderer(kind, 640 * shotScale, 960 * shotScale);
    ASSERT_TRUE(renderer);
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> sprite = Sprite::create("background.png");
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition({320, 480});
    sprite->setScaleX(placement.scaleX);
    sprite->setScaleY(placement.scaleY);
    sprite->setRotation(placement.rotation);
    sprite->setOpacity(placement.opacity);
    root->addChild(sprite.get());
    DrawList list;
    list.build(root.get());
    ASSERT_EQ(list.quads().size(), 1u);

    test::LogCapture log;
    renderer->draw(list); // uploads the picture
    SdlAllocations allocations;
    renderer->draw(list);
    const RgbaImage frame = renderer->readFrame();
    ASSERT_EQ(frame.width, 640 * shotScale);
    const Judged judged = judge(frame, list.quads()[0], design, placement.opacity);
    EXPECT_EQ(judged.wrong, 0) << judged.first;
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    // Nothing near the size of the magnified picture: at most a few frames' worth at once.
    if (kind == RendererKind::Sdl) {
        ASSERT_TRUE(allocations.watching());
        EXPECT_LE(SdlAllocations::largest(), std::size_t(frame.width) * frame.height * 4 * 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, LargePictures,
    ::testing::Combine(
        ::testing::Values(Placement{"FillingTheScreen", 1, 1, 0}, Placement{"QuarterTurn", 1, 1, 90},
                          Placement{"HalfTurn", 1, 1, 180}, Placement{"ThreeQuartersTurn", 1, 1, 270},
                          Placement{"Mirrored", -1, 1, 0}, Placement{"UpsideDown", 1, -1, 0},
                          Placement{"MirroredQuarterTurn", -1, 1, 90}, Placement{"Slanted", 1, 1, 30},
                          Placement{"SlantedHalfOpacity", 2, 2, 30, 128},
                          Placement{"Scale4Turned45", 4, 4, 45}, Placement{"Scale8Turned10", 8, 8, 10},
                          Placement{"Scale30Turned45", 30, 30, 45}, Placement{"Scale30Upright", 30, 30, 0},
                          Placement{"MirroredScale3000", -3000, 3000, 0},
                          Placement{"MirroredScale100000", -100000, 100000, 0},
                          Placement{"MirroredScale100000HalfOpacity", -100000, 100000, 0, 128},
                          Placement{"UpsideDownScale100000Turned90", 100000, -100000, 90}),
        ::testing::Values(1, 2), test::kEachRenderer),
    [](const ::testing::TestParamInfo<std::tuple<Placement, int, RendererKind>>& tested) {
        return std::string(test::rendererName(std::get<2>(tested.param))) + "_" +
               std::get<0>(tested.param).name + "At" + std::to_string(std::get<1>(tested.param)) + "x";
    });

// A quad that cannot be placed is left out with one line, however many frames show it.
TEST_F(LargePictures, AQuadWithACornerThatIsNotANumberIsLeftOutWithOneLine)
{
    std::unique_ptr<Renderer> renderer = SdlRenderer::headless(640, 960);
    ASSERT_TRUE(renderer);
    DrawList list;
    DrawQuad& quad = list.next();
    quad.corners[0] = {0, 0};
    quad.corners[1] = {std::nanf(""), 0};
    quad.corners[2] = {640, 960};
    quad.corners[3] = {0, 960};
    quad.color = {1, 1, 1, 1};
    test::LogCapture log;
    renderer->draw(list);
    renderer->draw(list);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(test::LogCapture::anyContains(log.errors, "not drawn"));
    const RgbaImage frame = renderer->readFrame();
    EXPECT_EQ(frame.at(320, 480)[0], 0);
}

DrawList listOf(const Node* root)
{
    DrawList list;
    list.build(root);
    return list;
}

// What the drawing fuzzer found: a picture inside a node scaled a million times along one axis and
// halved along the other, turned, then magnified a million times and turned again inside it, is
// a sliver billions of pixels long, which cells of a drawable size would cover in billions (the
// draw ran for minutes). It is left out with one line, and the rest of the frame draws.
TEST_F(LargePictures, AQuadShearedFlatAndMagnifiedBeyondSenseIsLeftOutWithOneLine)
{
    std::unique_ptr<Renderer> renderer = SdlRenderer::headless(64, 96);
    ASSERT_TRUE(renderer);
    auto root = Node::create();
    auto whole = Sprite::create("background.png");
    whole->setAnchorPoint({0, 0});
    auto outer = Node::create();
    outer->setScale(1e6f, -0.5f);
    outer->setRotation(237.65625f);
    outer->setPosition(-72, -984);
    auto sliver = Sprite::create("background.png");
    sliver->setScale(1e6f);
    sliver->setRotation(10);
    sliver->setPosition(-1024, -1024);
    sliver->setAnchorPoint({0, 0});
    root->addChild(whole.get());
    root->addChild(outer.get());
    outer->addChild(sliver.get());
    const DrawList list = listOf(root.get());
    ASSERT_EQ(list.quads().size(), 2u);
    test::LogCapture log;
    renderer->draw(list);
    renderer->draw(list);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(test::LogCapture::anyContains(log.errors, "not drawn"));
    const RgbaImage frame = renderer->readFrame();
    EXPECT_EQ(frame.at(32, 48)[2], kBlue) << "the whole picture under it is drawn";
}

// Also found by the fuzzer: a clip under a node magnified a hundred billion times lies billions
// of pixels away. A clip over the whole target still lets its picture through; one beside the
// target still hides it (cut to pixels past an int's range, it had become no clip at all).
TEST_F(LargePictures, AClipUnderAMagnifiedNodeClipsAsItShould)
{
    std::unique_ptr<Renderer> renderer = SdlRenderer::headless(64, 96);
    ASSERT_TRUE(renderer);
    struct Case {
        const char* name;
        Rect clip; // in the magnified node's space
        bool shown;
    };
    for (const Case& c : {Case{"over the target", {-1, -1, 2, 2}, true}, Case{"beside it", {0.5f, 0.5f, 1, 1}, false}}) {
        SCOPED_TRACE(c.name);
        auto root = Node::create();
        auto magnified = Node::create();
        magnified->setScale(1e11f);
        auto clipped = Node::create();
        clipped->setClipRect(c.clip);
        auto picture = Sprite::create("background.png");
        picture->setScale(1e-11f);
        picture->setAnchorPoint({0, 0});
        root->addChild(magnified.get());
        magnified->addChild(clipped.get());
        clipped->addChild(picture.get());
        const DrawList list = listOf(root.get());
        ASSERT_EQ(list.quads().size(), 1u);
        renderer->draw(list);
        EXPECT_EQ(renderer->readFrame().at(32, 48)[2], c.shown ? kBlue : 0);
    }
}

// A damaged header claiming a picture of gigabytes (or terabytes) is refused when the texture is
// made: the renderer makes nothing for it, and the rest of the frame draws.
TEST_F(LargePictures, ADamagedHeaderIsRefusedBeforeTheRendererAllocatesAnything)
{
    const std::string picture = test::readFile(folder_->path() / "background.png");
    std::unique_ptr<Renderer> renderer = SdlRenderer::headless(640, 960);
    ASSERT_TRUE(renderer);
    for (const auto& [width, height] : {std::pair{16384u, 16384u}, {1000000u, 1000000u}}) {
        test::writeFile(folder_->path() / "damaged.png", test::withHeaderSize(picture, width, height));
        TextureCache::instance().removeAllTextures();
        test::LogCapture log;
        RefPtr<Node> root = Node::create();
        RefPtr<Sprite> damaged = Sprite::create("damaged.png");
        ASSERT_TRUE(damaged);
        damaged->setAnchorPoint({0, 0});
        root->addChild(damaged.get());
        RefPtr<Sprite> shown = Sprite::create("background.png");
        shown->setAnchorPoint({0, 0});
        shown->setScale(0.1f); // 64 by 96 points at the bottom left
        root->addChild(shown.get());
        DrawList list;
        list.build(root.get());
        SdlAllocations allocations;
        renderer->draw(list);
        const RgbaImage frame = renderer->readFrame();
        EXPECT_EQ(log.errors.size(), 1u) << width;
        // The small picture's upload (with SDL's own bookkeeping), nothing the size of the damaged one.
        ASSERT_TRUE(allocations.watching());
        EXPECT_LE(SdlAllocations::largest(), std::size_t(kPictureWidth) * kPictureHeight * 4 + 4096) << width;
        EXPECT_EQ(frame.at(5, 955)[2], kBlue) << "the rest of the frame was not drawn";
    }
}

} // namespace
} // namespace engine
