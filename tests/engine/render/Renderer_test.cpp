// Draws small known scenes offscreen and checks the pixels that come out.

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneFrame.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"
#include "support/EachRenderer.h"
#include "support/LogCapture.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// `list` again, its quad `added` blended by adding (particles do so; sprites cannot).
DrawList withAdditive(const DrawList& list, std::size_t added)
{
    DrawList copy;
    for (std::size_t i = 0; i < list.size(); ++i) {
        QuadExtras extras = list.at(i).extras;
        extras.additive = extras.additive || i == added;
        copy.add(list.quads()[i], extras);
    }
    return copy;
}

RgbaImage blankImage(int width, int height)
{
    RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)};
    return image;
}

void fill(RgbaImage& image, int x0, int y0, int x1, int y1, Rgb c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &image.pixels[(std::size_t(y) * image.width + x) * 4];
            p[0] = std::uint8_t(c.r);
            p[1] = std::uint8_t(c.g);
            p[2] = std::uint8_t(c.b);
        }
}

// Channels within 2 of the expectation: blending rounds differently per backend.
::testing::AssertionResult pixelIs(const RgbaImage& frame, int x, int y, Rgb expected)
{
    if (frame.empty())
        return ::testing::AssertionFailure() << "no frame";
    const std::uint8_t* p = frame.at(x, y);
    const Rgb actual{p[0], p[1], p[2]};
    if (std::abs(actual.r - expected.r) <= 2 && std::abs(actual.g - expected.g) <= 2 &&
        std::abs(actual.b - expected.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected;
}

// Test names from the table; a named function because gtest's macro already has an `info`.
constexpr test::RendererCaseName caseName;

// Pictures: 10x10 solid red, blue and white, and a 20x10 one whose quadrants differ (top left red,
// top right green, bottom left blue, bottom right white) so that any turn or mirror shows. Every
// test runs with each backend.
class RenderTest : public test::RendererFixture {
protected:
    explicit RenderTest(RendererKind kind) : RendererFixture(kind) {}

    void setUpPictures()
    {
        dir_ = fs::temp_directory_path() / ("dayloop_render_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        for (auto [name, colour] : {std::pair{"red.png", kRed}, {"blue.png", kBlue}, {"white.png", kWhite}}) {
            RgbaImage image = blankImage(10, 10);
            fill(image, 0, 0, 10, 10, colour);
            ASSERT_TRUE(writePngFile(dir_ / name, image.rows()));
        }
        RgbaImage quadrants = blankImage(20, 10);
        fill(quadrants, 0, 0, 10, 5, kRed);
        fill(quadrants, 10, 0, 20, 5, kGreen);
        fill(quadrants, 0, 5, 10, 10, kBlue);
        fill(quadrants, 10, 5, 20, 10, kWhite);
        ASSERT_TRUE(writePngFile(dir_ / "quadrants.png", quadrants.rows()));
        Files::instance().setRoot(dir_);
        root_ = Node::create();
    }

    void tearDownPictures()
    {
        root_ = nullptr;
        TextureCache::instance().removeAllTextures();
        Files::instance().setRoot(".");
        fs::remove_all(dir_);
    }

    Sprite* addSprite(const std::string& picture, Vec2 position, Vec2 anchor = {0, 0}, int localZ = 0)
    {
        RefPtr<Sprite> sprite = Sprite::create(picture);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        root_->addChild(sprite.get(), localZ);
        return sprite.get();
    }

    void addBackground(const std::string& picture)
    {
        addSprite(picture, {0, 0}, {0, 0}, -100)->setContentSize({640, 960});
    }

    RgbaImage render(int width = 640, int height = 960)
    {
        std::unique_ptr<Renderer> renderer = makeRenderer(width, height);
        if (!renderer)
            return {};
        DrawList list;
        list.build(root_.get());
        renderer->draw(list);
        return renderer->readFrame();
    }

    fs::path dir_;
    RefPtr<Node> root_;
};

// A test of the table of `Case`s, for each backend.
template <class Case>
class RenderCases : public ::testing::TestWithParam<std::tuple<RendererKind, Case>>, public RenderTest {
protected:
    RenderCases() : RenderTest(std::get<0>(this->GetParam())) {}
    void SetUp() override
    {
        DAYLOOP_SKIP_WITHOUT_RENDERER();
        setUpPictures();
    }
    void TearDown() override { tearDownPictures(); }
    const Case& param() const { return std::get<1>(this->GetParam()); }
};

// A test for each backend.
class EachRenderer : public ::testing::TestWithParam<RendererKind>, public RenderTest {
protected:
    EachRenderer() : RenderTest(GetParam()) {}
    void SetUp() override
    {
        DAYLOOP_SKIP_WITHOUT_RENDERER();
        setUpPictures();
    }
    void TearDown() override { tearDownPictures(); }
};

INSTANTIATE_TEST_SUITE_P(Renderers, EachRenderer, test::kEachRenderer, caseName);

struct PositionCase {
    const char* name;
    int width, height;
    // The red picture at design (100, 200)..(110, 210) covers these target pixels, inclusive.
    int left, top, right, bottom;
};
void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

using RenderPosition = RenderCases<PositionCase>;

TEST_P(RenderPosition, PictureLandsOnTheExactFitPixels)
{
    const PositionCase& c = param();
    addSprite("red.png", {100, 200});
    const RgbaImage frame = render(c.width, c.height);
    ASSERT_EQ(frame.width, c.width);
    EXPECT_TRUE(pixelIs(frame, c.left, c.top, kRed));
    EXPECT_TRUE(pixelIs(frame, c.right, c.bottom, kRed));
    const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    EXPECT_TRUE(pixelIs(frame, c.left - 1, midY, kBlack));
    EXPECT_TRUE(pixelIs(frame, c.right + 1, midY, kBlack));
    EXPECT_TRUE(pixelIs(frame, midX, c.top - 1, kBlack));
    EXPECT_TRUE(pixelIs(frame, midX, c.bottom + 1, kBlack));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RenderPosition,
    ::testing::Combine(test::kEachRenderer,
                       ::testing::Values(PositionCase{"DesignSize", 640, 960, 100, 750, 109, 759},
                                         PositionCase{"HalfSize", 320, 480, 50, 375, 54, 379},
                                         PositionCase{"StretchedWide", 1280, 480, 200, 375, 219, 379})),
    caseName);

struct ZOrderCase {
    const char* name;
    int blueLocalZ, redLocalZ;
    float blueGlobalZ, redGlobalZ;
    Rgb overlap;
};
void PrintTo(const ZOrderCase& c, std::ostream* os)
{
    *os << c.name;
}

using RenderZOrder = RenderCases<ZOrderCase>;

TEST_P(RenderZOrder, FrontPictureCoversTheOverlap)
{
    const ZOrderCase& c = param();
    // Blue at x 100..110 is added before red at x 105..115; they overlap at 105..110.
    addSprite("blue.png", {100, 100}, {0, 0}, c.blueLocalZ)->setGlobalZOrder(c.blueGlobalZ);
    addSprite("red.png", {105, 100}, {0, 0}, c.redLocalZ)->setGlobalZOrder(c.redGlobalZ);
    const RgbaImage frame = render();
    EXPECT_TRUE(pixelIs(frame, 107, 855, c.overlap));
    EXPECT_TRUE(pixelIs(frame, 102, 855, kBlue));
    EXPECT_TRUE(pixelIs(frame, 112, 855, kRed));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RenderZOrder,
    ::testing::Combine(test::kEachRenderer,
                       ::testing::Values(ZOrderCase{"LaterChildInFront", 0, 0, 0, 0, kRed},
                                         ZOrderCase{"HigherLocalZInFront", 1, 0, 0, 0, kBlue},
                                         ZOrderCase{"NegativeLocalZBehind", 0, -1, 0, 0, kBlue},
                                         ZOrderCase{"HigherGlobalZInFront", 0, 0, 1, 0, kBlue})),
    caseName);

struct BlendCase {
    const char* name;
    const char* background;
    const char* picture;
    Color3 tint;
    int opacity;
    bool additive;
    Rgb expected;
};
void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

using RenderBlend = RenderCases<BlendCase>;

TEST_P(RenderBlend, PictureMixesWithWhatIsBehind)
{
    const BlendCase& c = param();
    addBackground(c.background);
    Sprite* sprite = addSprite(c.picture, {300, 400});
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);

    std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
    ASSERT_TRUE(renderer);
    DrawList list;
    list.build(root_.get());
    ASSERT_EQ(list.size(), 2u);
    if (c.additive)
        list = withAdditive(list, 1);
    renderer->draw(list);
    const RgbaImage frame = renderer->readFrame();
    EXPECT_TRUE(pixelIs(frame, 305, 555, c.expected));
    EXPECT_TRUE(pixelIs(frame, 295, 555, c.background == std::string("white.png") ? kWhite : kBlue));
}

INSTANTIATE_TEST_SUITE_P(
    Blends, RenderBlend,
    ::testing::Combine(
        test::kEachRenderer,
        ::testing::Values(
            BlendCase{"Opaque", "white.png", "red.png", {255, 255, 255}, 255, false, kRed},
            BlendCase{"HalfOpacity", "white.png", "red.png", {255, 255, 255}, 128, false, {255, 127, 127}},
            BlendCase{"Tinted", "blue.png", "white.png", {0, 128, 255}, 255, false, {0, 128, 255}},
            BlendCase{"TintedHalfOpacity", "white.png", "white.png", {0, 0, 0}, 128, false, {127, 127, 127}},
            BlendCase{"Additive", "blue.png", "red.png", {255, 255, 255}, 255, true, {255, 0, 255}},
            BlendCase{
                "AdditiveHalfOpacity", "blue.png", "red.png", {255, 255, 255}, 128, true, {128, 0, 255}})),
    caseName);

struct TurnCase {
    const char* name;
    Vec2 anchor;
    float rotation;
    // Target pixels inside each quadrant of the picture, and one that the picture must not cover.
    int redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY, emptyX, emptyY;
    float scaleX = 1;
};
void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.name;
}

using RenderTurn = RenderCases<TurnCase>;

TEST_P(RenderTurn, QuadrantsFollowAnchorAndRotation)
{
    const TurnCase& c = param();
    Sprite* sprite = addSprite("quadrants.png", {320, 480}, c.anchor);
    sprite->setRotation(c.rotation);
    sprite->setScaleX(c.scaleX);
    const RgbaImage frame = render();
    EXPECT_TRUE(pixelIs(frame, c.redX, c.redY, kRed));
    EXPECT_TRUE(pixelIs(frame, c.greenX, c.greenY, kGreen));
    EXPECT_TRUE(pixelIs(frame, c.blueX, c.blueY, kBlue));
    EXPECT_TRUE(pixelIs(frame, c.whiteX, c.whiteY, kWhite));
    EXPECT_TRUE(pixelIs(frame, c.emptyX, c.emptyY, kBlack));
}

// The 20x10 picture at design (320, 480); target row = 960 - design y.
INSTANTIATE_TEST_SUITE_P(
    Turns, RenderTurn,
    ::testing::Combine(
        test::kEachRenderer,
        ::testing::Values(
            // Covers design x 310..330, y 475..485: upright, top row of the picture at the top.
            TurnCase{"CentredUpright", {0.5f, 0.5f}, 0, 315, 477, 325, 477, 315, 482, 325, 482, 305, 480},
            // Clockwise quarter turn about the centre: x 315..325, y 470..490, the picture's top to the
            // right.
            TurnCase{
                "CentredQuarterTurn", {0.5f, 0.5f}, 90, 322, 475, 322, 485, 317, 475, 317, 485, 312, 477},
            // Half turn: not a mirror, the red quadrant ends up bottom right.
            TurnCase{"CentredHalfTurn", {0.5f, 0.5f}, 180, 325, 482, 315, 482, 325, 477, 315, 477, 305, 480},
            // About the bottom-left corner: x 320..330, y 460..480, hanging below the anchor.
            TurnCase{"CornerQuarterTurn", {0, 0}, 90, 327, 485, 327, 495, 322, 485, 322, 495, 317, 485},
            // Mirrored, then turned: a transpose, red ends bottom right and green top right.
            TurnCase{"MirroredQuarterTurn",
                     {0.5f, 0.5f},
                     90,
                     322,
                     485,
                     322,
                     475,
                     317,
                     485,
                     317,
                     475,
                     312,
                     477,
                     -1})),
    caseName);

// Writes a picture with its alpha (writePngFile writes frames, which have none).
void writePictureWithAlpha(const fs::path& file, RgbaImage& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr));
}

// What cannot show is not drawn, and its picture not even uploaded: a quad wholly off the screen,
// and whatever lies under an opaque picture that fills the whole screen. Under a cover that is
// not opaque, or not at full opacity, or not the whole screen, everything still draws.
TEST_P(EachRenderer, HiddenPicturesAreNotUploaded)
{
    RgbaImage clearCorner = blankImage(10, 10);
    fill(clearCorner, 0, 0, 10, 10, kWhite);
    clearCorner.pixels[3] = 0; // the top-left pixel
    writePictureWithAlpha(dir_ / "clearCorner.png", clearCorner);

    struct Case {
        const char* what;
        const char* cover;
        int coverOpacity;
        Size coverSize;
        bool redShows;
    };
    const Case cases[] = {
        {"opaque, the whole screen", "white.png", 255, {640, 960}, false},
        {"larger than the screen", "white.png", 255, {700, 1000}, false},
        {"half opacity", "white.png", 128, {640, 960}, true},
        {"one clear pixel", "clearCorner.png", 255, {640, 960}, true},
        {"a point short of the screen", "white.png", 255, {639, 960}, true},
    };
    for (const Case& c : cases) {
        root_ = Node::create();
        TextureCache::instance().removeAllTextures();
        Sprite* red = addSprite("red.png", {100, 200});
        Sprite* away = addSprite("blue.png", {-50, 200}); // 10 points wide: wholly off the left edge
        Sprite* cover = addSprite(c.cover, {0, 0});
        cover->setContentSize(c.coverSize);
        cover->setPosition({(640 - c.coverSize.width) / 2, (960 - c.coverSize.height) / 2});
        cover->setOpacity(c.coverOpacity);
        std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
        DrawList list;
        list.build(root_.get());
        renderer->draw(list);
        const RgbaImage frame = renderer->readFrame();
        EXPECT_EQ(red->texture()->hasRendererCopy(), c.redShows) << c.what;
        EXPECT_FALSE(away->texture()->hasRendererCopy()) << c.what;
        // The red one lies under an opaque part of every cover: it shows only through one at half opacity.
        const Rgb seen = c.coverOpacity < 255 ? Rgb{255, 127, 127} : kWhite;
        EXPECT_TRUE(pixelIs(frame, 105, 755, seen)) << c.what;
    }
}

// For frames drawn far apart (screenshots): the pictures a frame does not show are let go, and
// come back, decoded again, when a later frame shows them.
TEST_P(EachRenderer, PicturesAFrameDoesNotShowCanBeLetGo)
{
    Sprite* red = addSprite("red.png", {100, 200});
    Sprite* blue = addSprite("blue.png", {300, 200});
    std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
    DrawList both;
    both.build(root_.get());
    renderer->draw(both);
    ASSERT_TRUE(blue->texture()->hasRendererCopy());

    blue->setVisible(false);
    DrawList onlyRed;
    onlyRed.build(root_.get());
    renderer->draw(onlyRed);
    renderer->releasePicturesNotIn(onlyRed);
    EXPECT_TRUE(red->texture()->hasRendererCopy());
    EXPECT_FALSE(blue->texture()->hasRendererCopy());

    blue->setVisible(true);
    renderer->draw(both);
    const RgbaImage frame = renderer->readFrame();
    EXPECT_TRUE(pixelIs(frame, 305, 755, kBlue));
    EXPECT_TRUE(pixelIs(frame, 105, 755, kRed));
}

// Opaque pictures are copied rather than blended; one with clear pixels must still let what is
// behind show through them, whatever colour those clear pixels carry.
TEST_P(EachRenderer, ClearPixelsShowWhatIsBehindAtFullOpacity)
{
    RgbaImage halfClear = blankImage(10, 10);
    fill(halfClear, 0, 0, 10, 10, kRed);
    fill(halfClear, 0, 0, 5, 10, kGreen);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            halfClear.pixels[(std::size_t(y) * 10 + x) * 4 + 3] = 0;
    writePictureWithAlpha(dir_ / "halfClear.png", halfClear);
    addBackground("blue.png");
    addSprite("halfClear.png", {300, 400});
    addSprite("white.png", {320, 400}); // opaque, copied
    const RgbaImage frame = render();
    EXPECT_TRUE(pixelIs(frame, 302, 555, kBlue)) << "the clear half was copied over the background";
    EXPECT_TRUE(pixelIs(frame, 307, 555, kRed));
    EXPECT_TRUE(pixelIs(frame, 325, 555, kWhite));
    EXPECT_TRUE(pixelIs(frame, 335, 555, kBlue));
}

// A picture thousands of times the screen's size, upright, turned a quarter or at a slant, is cut
// down to what the target can show: the screen shows the part of it that lies there, drawn at
// once (SDL alone would build a turned copy of gigabytes, or read past its buffers).
TEST_P(EachRenderer, AHugePictureDrawsTheScreensWorthOfIt)
{
    for (const float rotation : {0.0f, 90.0f, 270.0f, 45.0f}) {
        root_ = Node::create();
        // The centre of the red quadrant on the screen's centre, 30,000 by 15,000 points of red.
        Sprite* huge = addSprite("quadrants.png", {320, 480}, {0.25f, 0.75f});
        huge->setScale(3000);
        huge->setRotation(rotation);
        const RgbaImage frame = render();
        for (auto [x, y] : {std::pair{320, 480}, {0, 0}, {639, 0}, {0, 959}, {639, 959}})
            EXPECT_TRUE(pixelIs(frame, x, y, kRed)) << "rotation " << rotation << " at " << x << ", " << y;
    }
}

// A bird seen through a window: a node clipped to a rectangle of its parent's space draws itself
// and its children only there, wherever it moves; the clip of a clipped parent holds too.
TEST_P(EachRenderer, AClippedNodeAndItsChildrenDrawOnlyInsideTheClip)
{
    addBackground("white.png");
    Sprite* bird = addSprite("red.png", {100, 100});
    bird->setScale(20); // 200 by 200 points from (100, 100)
    bird->setClipRect(Rect{150, 150, 50, 50});
    RefPtr<Sprite> chick = Sprite::create("blue.png");
    chick->setAnchorPoint({0, 0});
    chick->setPosition({5, 5}); // inside the bird: (200, 200) on, also scaled 20 times
    bird->addChild(chick.get());
    const RgbaImage frame = render();
    // Target rows are 960 - design y.
    EXPECT_TRUE(pixelIs(frame, 175, 785, kRed)) << "inside the clip";
    EXPECT_TRUE(pixelIs(frame, 120, 840, kWhite)) << "the bird outside the clip";
    EXPECT_TRUE(pixelIs(frame, 250, 700, kWhite)) << "its child outside the clip";
    bird->setClipRect(Rect{190, 190, 40, 40});
    const RgbaImage moved = render();
    EXPECT_TRUE(pixelIs(moved, 210, 750, kBlue)) << "the child inside the new clip";
    EXPECT_TRUE(pixelIs(moved, 175, 785, kWhite));
    bird->setClipRect(Rect{900, 900, 10, 10});
    EXPECT_TRUE(pixelIs(render(), 175, 785, kWhite)) << "a clip off the picture draws nothing of it";
}

TEST_P(EachRenderer, TurnedPictureKeepsItsOpacityAndLeavesOthersAlone)
{
    addBackground("white.png");
    Sprite* turned = addSprite("quadrants.png", {320, 480}, {0.5f, 0.5f});
    turned->setRotation(90);
    turned->setOpacity(128);
    addSprite("quadrants.png", {100, 100}); // the same picture upright, opaque, drawn after
    const RgbaImage frame = render();
    EXPECT_TRUE(pixelIs(frame, 322, 475, {255, 127, 127}));
    EXPECT_TRUE(pixelIs(frame, 105, 852, kRed));
}

TEST_P(EachRenderer, PictureDrawsAgainThroughANewRenderer)
{
    addSprite("red.png", {100, 200});
    DrawList list;
    list.build(root_.get());
    {
        std::unique_ptr<Renderer> first = makeRenderer(640, 960);
        first->draw(list);
        EXPECT_TRUE(pixelIs(first->readFrame(), 105, 755, kRed));
    }
    // The first renderer took its SDL texture with it; the picture must be uploaded anew.
    std::unique_ptr<Renderer> second = makeRenderer(640, 960);
    second->draw(list);
    EXPECT_TRUE(pixelIs(second->readFrame(), 105, 755, kRed));
}

TEST_P(EachRenderer, TwoLiveRenderersShareAPicture)
{
    addSprite("red.png", {100, 200});
    DrawList list;
    list.build(root_.get());
    std::unique_ptr<Renderer> a = makeRenderer(640, 960);
    std::unique_ptr<Renderer> b = makeRenderer(320, 480);
    for (int round = 0; round < 2; ++round) {
        a->draw(list);
        b->draw(list);
        EXPECT_TRUE(pixelIs(a->readFrame(), 105, 755, kRed)) << "round " << round;
        EXPECT_TRUE(pixelIs(b->readFrame(), 52, 377, kRed)) << "round " << round;
    }
}

// A renderer that goes takes its copies of the cached pictures with it. A picture the cache has
// let go of while a node still shows it keeps its copy, which is freed later without touching
// the gone renderer's backend (a stale SDL texture or GL name would be a use after free).
TEST_P(EachRenderer, PicturesOutliveTheirRendererSafely)
{
    Sprite* cached = addSprite("red.png", {100, 200});
    Sprite* letGo = addSprite("blue.png", {300, 200});
    RefPtr<Texture> held(letGo->texture());
    DrawList list;
    list.build(root_.get());
    {
        std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
        renderer->draw(list);
        ASSERT_TRUE(cached->texture()->hasRendererCopy());
        ASSERT_TRUE(held->hasRendererCopy());
    }
    EXPECT_FALSE(cached->texture()->hasRendererCopy()) << "the renderer left its copy behind";
    {
        std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
        renderer->draw(list);
        TextureCache::instance().removeAllTextures(); // both still shown, neither cached
    }
    EXPECT_TRUE(held->hasRendererCopy());
    list.clear();
    root_->removeAllChildren();
    held = nullptr; // frees the stale copies
    EXPECT_EQ(TextureCache::instance().count(), 0u);
}

// A picture is held once: the renderer's copy. The decoded pixels go once it is uploaded, so a
// renderer made later decodes the file again.
TEST_P(EachRenderer, DecodedPicturesAreFreedOnceTheRendererHasThem)
{
    Sprite* sprite = addSprite("red.png", {100, 200});
    std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
    DrawList list;
    list.build(root_.get());
    renderer->draw(list);
    EXPECT_TRUE(pixelIs(renderer->readFrame(), 105, 755, kRed));
    EXPECT_FALSE(sprite->texture()->decoded());

    // Same size, other colour: the first renderer keeps drawing its upload, a new one reads the file.
    RgbaImage blue = blankImage(10, 10);
    fill(blue, 0, 0, 10, 10, kBlue);
    ASSERT_TRUE(writePngFile(dir_ / "red.png", blue.rows()));
    renderer->draw(list);
    EXPECT_TRUE(pixelIs(renderer->readFrame(), 105, 755, kRed)) << "the upload was made again";
    EXPECT_FALSE(sprite->texture()->decoded());
    EXPECT_TRUE(pixelIs(render(), 105, 755, kBlue)) << "a new renderer did not decode the file";
    EXPECT_FALSE(sprite->texture()->decoded());
}

TEST_P(EachRenderer, RemovingEveryTextureLeavesNoOtherOwner)
{
    addSprite("red.png", {100, 200});
    std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
    DrawList list;
    list.build(root_.get());
    renderer->draw(list);
    ASSERT_EQ(list.quads().size(), 1u);
    RefPtr<Texture> probe(list.quads()[0].texture);
    ASSERT_TRUE(probe->hasRendererCopy());

    list.clear();
    root_->removeAllChildren();
    TextureCache::instance().removeAllTextures();
    EXPECT_EQ(TextureCache::instance().count(), 0u);
    // Neither the renderer nor the cache holds on: dropping the probe frees pixels and upload.
    EXPECT_EQ(probe->referenceCount(), 1);
    probe = nullptr;
    addSprite("red.png", {100, 200});
    list.build(root_.get());
    renderer->draw(list);
    EXPECT_TRUE(pixelIs(renderer->readFrame(), 105, 755, kRed));
}

TEST_P(EachRenderer, UndecodablePictureIsSkippedAndTheRestDraws)
{
    addBackground("white.png");
    Sprite* broken = addSprite("red.png", {100, 200});
    {
        std::FILE* file = std::fopen((dir_ / "broken.png").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // A valid signature and header chunk start, then nothing: the size is known, the pixels are not.
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,
                                        0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 10,
                                        0,    0,   0,   10,  8,    2,    0,    0,    0};
        std::fwrite(header, 1, sizeof header, file);
        std::fclose(file);
    }
    test::LogCapture errors;
    broken->setPicture("broken.png");
    const RgbaImage frame = render();
    EXPECT_TRUE(pixelIs(frame, 105, 755, kWhite));
    EXPECT_FALSE(errors.errors.empty());
}

struct FadeCase {
    const char* name;
    double elapsed;
    Rgb shown;
};
void PrintTo(const FadeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderFade : public RenderCases<FadeCase> {
protected:
    void TearDown() override
    {
        Director::instance().reset();
        RenderCases::TearDown();
    }

    static RefPtr<Scene> sceneOf(const std::string& picture)
    {
        RefPtr<Scene> scene = Scene::create();
        RefPtr<Sprite> background = Sprite::create(picture);
        background->setAnchorPoint({0, 0});
        background->setContentSize({640, 960});
        scene->addChild(background.get());
        return scene;
    }
};

TEST_P(RenderFade, FadeShowsTheRightSceneUnderTheBlack)
{
    const FadeCase& c = param();
    Director& director = Director::instance();
    director.runWithScene(sceneOf("red.png"));
    director.replaceScene(sceneOf("blue.png"), 0.5);
    director.applyPendingChanges();
    director.mainLoop(c.elapsed);

    std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
    DrawList scratch;
    drawSceneFrame(director, *renderer, scratch);
    EXPECT_TRUE(pixelIs(renderer->readFrame(), 320, 480, c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Fades, RenderFade,
    ::testing::Combine(test::kEachRenderer,
                       ::testing::Values(FadeCase{"OldSceneHalfDark", 0.125, {128, 0, 0}},
                                         FadeCase{"NewSceneHalfDark", 0.375, {0, 0, 128}},
                                         FadeCase{"NewSceneAfterFade", 0.5, kBlue})),
    caseName);

TEST_P(EachRenderer, ShotHoldsTheDrawnFrame)
{
    addBackground("blue.png");
    addSprite("quadrants.png", {320, 480}, {0.5f, 0.5f})->setRotation(90);
    std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
    DrawList list;
    list.build(root_.get());
    renderer->draw(list);
    ASSERT_TRUE(renderer->writePng(dir_ / "shot.png"));

    int width = 0, height = 0;
    ASSERT_TRUE(readPngSize(dir_ / "shot.png", width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 960);
    RefPtr<Texture> shot(new Texture("shot", dir_ / "shot.png", width, height));
    const RgbaImage frame = renderer->readFrame();
    ASSERT_EQ(shot->pixels().size(), frame.pixels.size());
    EXPECT_TRUE(shot->pixels() == frame.pixels);
}

// A steady frame allocates nothing of ours: its vertices, batches and clips live in storage kept
// from the frames before (a phone draws sixty a second; SDL's own memory is SDL's). Turned, clipped, added and plain quads, and a
// picture past the guard band, as a busy screen has them.
TEST_P(EachRenderer, ASteadyFrameAllocatesNothing)
{
    addBackground("blue.png");
    for (int i = 0; i < 30; ++i)
        addSprite(i % 2 ? "red.png" : "quadrants.png", {float(20 * i), float(15 * i)})->setRotation(float(7 * i));
    Sprite* clipped = addSprite("white.png", {100, 100});
    clipped->setClipRect(Rect{0, 0, 5, 5});
    addSprite("quadrants.png", {320, 480}, {0.5f, 0.5f})->setScale(5000);
    std::unique_ptr<Renderer> renderer = makeRenderer();
    DrawList built;
    built.build(root_.get());
    const DrawList list = withAdditive(built, 3);
    renderer->draw(list); // uploads, and sizes the storage
    renderer->draw(list);
    alloc_counter::Scope scope;
    renderer->draw(list);
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_GT(renderer->lastFrame().drawCalls, 0);
}

TEST_P(EachRenderer, ShotIntoAMissingFolderFailsWithOneError)
{
    std::unique_ptr<Renderer> renderer = makeRenderer(640, 960);
    renderer->draw(DrawList());
    test::LogCapture errors;
    const fs::path target = dir_ / "no such folder" / "shot.png";
    EXPECT_FALSE(renderer->writePng(target));
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find(target.string()), std::string::npos) << errors.errors[0];
}

} // namespace
} // namespace engine
