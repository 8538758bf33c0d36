#include "engine/files/TextureCache.h"

#include "engine/files/Files.h"

#include "../support/DamagedPng.h"
#include "../support/LogCapture.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// One PNG to write and the pixels expected back. An empty palette or paletteAlpha means that chunk
// is left out of the file.
struct PngPicture {
    const char* what;
    int width, height, colorType, bitDepth;
    bool interlaced;
    Bytes rows; // packed as in the file, rows one after another
    std::vector<png_color> palette;
    // May be shorter than the palette: entries past its end are opaque.
    Bytes paletteAlpha;
    Bytes rgba; // what the decoder must give
};

// Returns void because the ASSERT and FAIL macros need it. A failure here ends only this function,
// and the calling test goes on.
void writePng(const fs::path& path, const PngPicture& picture)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(picture.height);
    // libpng reports an error by jumping back here with a nonzero result. The file, both structs
    // and the row table are made before this point, so they are still valid for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "cannot write " << path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and alpha must be set before png_write_info, which puts them in the file ahead of
    // the picture data.
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(png, info, picture.paletteAlpha.data(), int(picture.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // The length of a packed row: 1 byte for two 1-bit gray pixels, 8 for one 16-bit RGBA pixel.
    // Checking it first makes a case with the wrong number of bytes fail by name instead of being
    // read past its end.
    std::size_t rowBytes = png_get_rowbytes(png, info);
    ASSERT_EQ(picture.rows.size(), rowBytes * picture.height) << picture.what;
    for (int y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.rows.data()) + y * rowBytes;
    // Takes the whole picture at once, so libpng runs the interlace passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// 8-bit RGBA needs no conversion, so the same 8 bytes are both the file's row and the expected
// result.
PngPicture rgba2x1(Bytes pixels)
{
    return {"rgba", 2, 1, PNG_COLOR_TYPE_RGBA, 8, false, pixels, {}, {}, pixels};
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Files::instance().setRoot(dir.path()); }
    void TearDown() override
    {
        cache.removeAllTextures();
        cache.setContentScale(1);
        Files::instance().setRoot(".");
    }

    test::TempDir dir;
    test::LogCapture log;
    TextureCache& cache = TextureCache::instance();
};

TEST_F(TextureCacheTest, DecodesEveryKindOfPngToRgba8)
{
    const PngPicture cases[] = {
        rgba2x1({10, 20, 30, 40, 50, 60, 70, 80}),
        {"rgb",
         2,
         1,
         PNG_COLOR_TYPE_RGB,
         8,
         false,
         {10, 20, 30, 40, 50, 60},
         {},
         {},
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {"gray", 2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7, 200}, {}, {}, {7, 7, 7, 255, 200, 200, 200, 255}},
        {"gray 1 bit",
         2,
         1,
         PNG_COLOR_TYPE_GRAY,
         1,
         false,
         {0x80},
         {},
         {},
         {255, 255, 255, 255, 0, 0, 0, 255}},
        {"gray alpha",
         2,
         1,
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         false,
         {7, 100, 200, 0},
         {},
         {},
         {7, 7, 7, 100, 200, 200, 200, 0}},
        {"palette",
         2,
         1,
         PNG_COLOR_TYPE_PALETTE,
         8,
         false,
         {1, 0},
         {{255, 0, 0}, {0, 0, 255}},
         {128},
         {0, 0, 255, 255, 255, 0, 0, 128}},
        {"16 bit",
         1,
         1,
         PNG_COLOR_TYPE_RGB_ALPHA,
         16,
         false,
         {0x12, 0x34, 0xab, 0xcd, 0x00, 0xff, 0xff, 0x00},
         {},
         {},
         {0x12, 0xab, 0x00, 0xff}},
        {"interlaced", 3, 2, PNG_COLOR_TYPE_GRAY, 8, true, {1, 2, 3, 4, 5, 6}, {}, {}, {1, 1, 1, 255,
                                                                                        2, 2, 2, 255,
                                                                                        3, 3, 3, 255,
                                                                                        4, 4, 4, 255,
                                                                                        5, 5, 5, 255,
                                                                                        6, 6, 6, 255}},
    };
    for (const auto& picture : cases) {
        const std::string name = std::string(picture.what) + ".png";
        writePng(dir / name, picture);
        Texture* texture = cache.get(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(texture->size(), Size(float(picture.width), float(picture.height))) << name;
        EXPECT_EQ(texture->pixels(), picture.rgba) << name;
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(TextureCacheTest, ReadPngSizeReadsOnlyTheHeader)
{
    PngPicture picture = rgba2x1({1, 2, 3, 4, 5, 6, 7, 8});
    // The same 8 bytes now make two rows of one pixel, so a swapped width and height would show.
    picture.width = 1;
    picture.height = 2;
    writePng(dir / "tall.png", picture);
    int width = 0, height = 0;
    ASSERT_TRUE(readPngSize(dir / "tall.png", width, height));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 2);

    // Header intact, picture data gone: the size is still known.
    test::writeFile(dir / "cut.png", test::readFile(dir / "tall.png").substr(0, 33));
    // The 33 bytes kept are the 8-byte signature and the 25-byte IHDR chunk: length 4, type 4,
    // data 13, checksum 4.
    EXPECT_TRUE(readPngSize(dir / "cut.png", width, height));

    // The width fills bytes 16 to 19 and the height 20 to 23, so 20 bytes end just before the
    // height.
    test::writeFile(dir / "short.png", test::readFile(dir / "tall.png").substr(0, 20));
    test::writeFile(dir / "text.png", "not a picture at all, really");
    for (const char* name : {"short.png", "text.png", "absent.png"})
        EXPECT_FALSE(readPngSize(dir / name, width, height)) << name;
}

TEST_F(TextureCacheTest, OneTexturePerNameAndFailuresReported)
{
    writePng(dir / "pic.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    test::writeFile(dir / "fake.png", "GIF89a");

    Texture* texture = cache.get("pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.get("pic.png"), texture);
    EXPECT_EQ(texture->name(), "pic.png");

    EXPECT_EQ(cache.get("none.png"), nullptr);
    EXPECT_EQ(log.missings, std::vector<std::string>{"asset none.png"});
    // This file exists but is no PNG, so it counts as an error and not as a missing asset.
    EXPECT_EQ(cache.get("fake.png"), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
    // Neither failed name takes up an entry in the cache.
    EXPECT_EQ(cache.count(), 1u);
}

// Pictures at twice the design resolution measure half their pixels in design points; the pixels
// themselves are all there.
TEST_F(TextureCacheTest, TheContentScaleGivesPicturesTheirSizeInDesignPoints)
{
    writePng(dir / "pic.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    // Set before loading: the 2 x 1 picture then measures 1 x 0.5.
    cache.setContentScale(2);
    Texture* texture = cache.get("pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size(), Size(1, 0.5f));
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->pixels().size(), 8u);
    for (const float bad : {0.0f, -2.0f, 100.0f, std::nanf("")}) {
        log.errors.clear();
        cache.setContentScale(bad);
        // The first round shows the fallback, as the scale was 2 until then; the later ones show
        // that a bad value leaves it at 1.
        EXPECT_EQ(cache.contentScale(), 1) << bad;
        EXPECT_EQ(log.errors.size(), 1u) << bad;
    }
    cache.removeAllTextures();
    EXPECT_EQ(cache.get("pic.png")->size(), Size(2, 1)) << "loaded again at scale 1";
}

TEST_F(TextureCacheTest, EachScreenGetsTheSetItNeeds)
{
    struct Case {
        float screen; // screen pixels per design point
        float scale;  // of the set it gets
    };
    const std::vector<TextureCache::PictureSet> twoSets{{1, "1x"}, {2, ""}};
    const std::vector<TextureCache::PictureSet> threeSets{{2, ""}, {3, "3x"}, {1, "1x"}};
    const struct {
        const std::vector<TextureCache::PictureSet>& sets;
        std::vector<Case> cases;
    } tables[] = {
        {twoSets,
         {{0.5f, 1}, {1, 1}, {1.25f, 1}, {1.2501f, 2}, {1.7f, 2}, {2.5f, 2}, {4, 2}, {std::nanf(""), 2}}},
        {threeSets, {{0.67f, 1}, {1.25f, 1}, {1.3f, 2}, {2.5f, 2}, {2.6f, 3}, {9, 3}}},
    };
    for (const auto& table : tables) {
        cache.setPictureSets(table.sets);
        for (const Case& c : table.cases) {
            cache.useSetForScreen(c.screen);
            EXPECT_EQ(cache.contentScale(), c.scale) << "a screen of " << c.screen << " pixels a point";
        }
    }
    EXPECT_TRUE(log.errors.empty());
}

// The set in use has its own file of each picture, the same size in design points; one it lacks
// comes from the root's set, at the root's scale.
TEST_F(TextureCacheTest, APictureComesFromTheSetInUseAtTheSameSizeInDesignPoints)
{
    fs::create_directories(dir / "misc");
    fs::create_directories(dir / "1x" / "misc");
    const Bytes twice{1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255};
    writePng(dir / "misc" / "pic.png", {"rgba", 2, 2, PNG_COLOR_TYPE_RGBA, 8, false, twice, {}, {}, twice});
    const Bytes once{9, 9, 9, 255};
    writePng(dir / "1x" / "misc" / "pic.png",
             {"rgba", 1, 1, PNG_COLOR_TYPE_RGBA, 8, false, once, {}, {}, once});
    writePng(dir / "misc" / "only.png", {"rgba", 2, 2, PNG_COLOR_TYPE_RGBA, 8, false, twice, {}, {}, twice});
    Files::instance().addSearchPath("misc");
    cache.setPictureSets({{1, "1x"}, {2, ""}});
    struct Case {
        float screen;
        const char* name;
        int width;        // pixels of the file it came from
        std::uint8_t red; // its first pixel's
    };
    for (const Case& c : {Case{2, "pic.png", 2, 1}, Case{1, "pic.png", 1, 9}, Case{1, "only.png", 2, 1},
                          Case{1, "misc/pic.png", 1, 9}}) {
        cache.removeAllTextures();
        cache.useSetForScreen(c.screen);
        Texture* texture = cache.get(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->size(), Size(1, 1)) << c.name << " on a screen of " << c.screen;
        EXPECT_EQ(texture->width(), c.width) << c.name << " on a screen of " << c.screen;
        ASSERT_FALSE(texture->pixels().empty());
        EXPECT_EQ(texture->pixels()[0], c.red) << c.name << " on a screen of " << c.screen;
    }
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.missings.empty());
    EXPECT_EQ(cache.get("none.png"), nullptr);
    EXPECT_EQ(log.missings.size(), 1u) << "a picture in no set is missing, once";
}

TEST_F(TextureCacheTest, PictureSetsThatCannotWorkAreRefusedAndTheOldOnesKept)
{
    cache.setPictureSets({{1, "1x"}, {2, ""}});
    cache.useSetForScreen(1);
    const std::vector<std::vector<TextureCache::PictureSet>> refused{
        {},                            // nothing at the root
        {{1, "1x"}, {3, "3x"}},        // nor here
        {{1, ""}, {2, ""}},            // two at the root
        {{2, ""}, {1, "a"}, {3, "a"}}, // one folder for two scales
        {{0, ""}},                     // a scale out of range
        {{2, ""}, {std::nanf(""), "b"}},
    };
    for (const auto& sets : refused) {
        log.errors.clear();
        cache.setPictureSets(sets);
        EXPECT_EQ(log.errors.size(), 1u) << sets.size() << " sets";
        EXPECT_EQ(cache.contentScale(), 1) << "the set in use stays";
    }
    cache.useSetForScreen(2);
    EXPECT_EQ(cache.contentScale(), 2) << "the old sets stay";
}

TEST_F(TextureCacheTest, PixelsAreDecodedOnDemandAndKeptUntilReleased)
{
    writePng(dir / "pic.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    Texture* texture = cache.get("pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->decoded()); // knowing the size needed no decode
    // A copy, so it can be compared whatever the texture does with its own buffer.
    const Bytes first = texture->pixels();
    EXPECT_TRUE(texture->decoded());

    // Kept: the file is not read again while they are held.
    writePng(dir / "pic.png", rgba2x1({9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(texture->pixels(), first);

    // Released (a renderer has its copy): asked again, they come from the file again.
    texture->releasePixels();
    EXPECT_FALSE(texture->decoded());
    EXPECT_EQ(texture->pixels(), Bytes({9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(texture->width(), 2);
}

// Straight into a renderer's memory, rows as far apart as it says, the texture holding nothing;
// a file that changed size since it was loaded is refused with one line, and not tried again.
TEST_F(TextureCacheTest, PixelsDecodeStraightIntoAnotherPlace)
{
    writePng(dir / "pic.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    Texture* texture = cache.get("pic.png");
    ASSERT_NE(texture, nullptr);
    Bytes memory(12, 0xee); // one row of 8 bytes, 4 to spare
    ASSERT_TRUE(texture->decodeInto(memory.data(), 12));
    EXPECT_EQ(memory, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 0xee, 0xee, 0xee, 0xee}));
    EXPECT_FALSE(texture->decoded());

    writePng(dir / "pic.png",
             PngPicture{"wider", 3, 1, PNG_COLOR_TYPE_RGBA, 8, false, Bytes(12, 9), {}, {}, {}});
    EXPECT_FALSE(texture->decodeInto(memory.data(), 12));
    EXPECT_FALSE(texture->decodeInto(memory.data(), 12));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.anyContains(log.errors, "size changed"));
    EXPECT_EQ(memory[8], 0xee) << "wrote past the picture's rows";
}

TEST_F(TextureCacheTest, APictureThatCannotBeDecodedGivesNoPixelsAndOneError)
{
    writePng(dir / "pic.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    std::string bytes = test::readFile(dir / "pic.png");
    // Half the file must still hold the whole header, or get would give no texture and the
    // decoding would not be reached.
    test::writeFile(dir / "cut.png", bytes.substr(0, bytes.size() / 2));
    Texture* texture = cache.get("cut.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->pixels().empty());
    // After a good decode, releasing makes the next call read the file again. Here the count of
    // one error shows that the failure is remembered.
    texture->releasePixels();
    EXPECT_TRUE(texture->pixels().empty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.anyContains(log.errors, "cut.png"));
}

// A host's own source of pictures (a browser's downloads): the header comes from it before the
// file is there; a file it says cannot come gives no pixels and no line of the texture's own (the
// source reports its failures), asked again or not; a file that has come decodes as any other.
class LatePictures final : public PictureSource {
public:
    bool header(const fs::path& path, PngHeader& header, std::uintmax_t& fileBytes) override
    {
        asked.push_back(path.filename().string());
        header = {.width = 2, .height = 1, .bitDepth = 8, .colorType = PNG_COLOR_TYPE_RGBA};
        fileBytes = 80;
        return path.filename() != "none.png";
    }
    bool ready(const fs::path& path) override
    {
        ++readyAsked;
        return path.filename() == "here.png";
    }
    std::vector<std::string> asked;
    int readyAsked = 0;
};

TEST_F(TextureCacheTest, AHostsPictureSourceGivesSizesAndSaysWhichFilesCanBeDecoded)
{
    LatePictures source;
    cache.setPictureSource(&source);
    test::writeFile(dir / "lost.png", ""); // listed, never downloaded
    test::writeFile(dir / "none.png", "");
    writePng(dir / "here.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));

    Texture* lost = cache.get("lost.png");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->size(), Size(2, 1)) << "the size is the source's, not the empty file's";
    EXPECT_TRUE(lost->pixels().empty());
    EXPECT_TRUE(lost->pixels().empty());
    Bytes memory(8, 0);
    EXPECT_FALSE(lost->decodeInto(memory.data(), 8));
    EXPECT_EQ(source.readyAsked, 1) << "a picture that cannot come is not asked for again";
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];

    EXPECT_EQ(cache.get("none.png"), nullptr);
    EXPECT_EQ(log.errors.size(), 1u) << "none.png is not a picture";
    Texture* here = cache.get("here.png");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->pixels(), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(source.asked, (std::vector<std::string>{"lost.png", "none.png", "here.png"}));

    cache.removeAllTextures();
    cache.setPictureSource(nullptr);
    Texture* again = cache.get("here.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pixels().size(), 8u) << "PNG files where they lie once more";
    EXPECT_EQ(cache.get("lost.png"), nullptr) << "an empty file is no PNG";
}

// Found by the picture fuzzer: a few bytes of a damaged header asked for 16384 x 16384 pixels,
// and a gigabyte was allocated and cleared before the missing picture data was noticed; one
// asking for 1,000,000 x 1,000,000 passed the header reader and asked the renderer for 4 TB. The
// header is judged once, when the texture is made: the texture keeps its size (what shows it
// keeps its place) and is never decoded by anyone.
TEST_F(TextureCacheTest, AHeaderAskingForTooManyPixelsIsRefusedWhenTheTextureIsMade)
{
    writePng(dir / "pic.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    const std::string original = test::readFile(dir / "pic.png");
    struct Case {
        std::uint32_t width, height;
        std::string why;
        int bitDepth = -1; // the file's own
    };
    const Case cases[] = {
        {16384, 16384, "16384x16384 pixels cannot come from " + std::to_string(original.size()) + " bytes"},
        {1000000, 1000000, "1000000x1000000 pixels: a picture may be at most 16384 a side"},
        {20000, 1, "20000x1 pixels: a picture may be at most 16384 a side"},
        // Found by the picture fuzzer through the renderer's upload: a depth of 0 bits let any size
        // pass, and SDL was asked for 503 MB.
        {16384, 7680, "16384x7680 pixels cannot come from " + std::to_string(original.size()) + " bytes", 0},
    };
    for (const Case& c : cases) {
        test::writeFile(dir / "huge.png", test::withHeaderSize(original, c.width, c.height, c.bitDepth));
        cache.removeAllTextures();
        log.clear();

        Texture* texture = cache.get("huge.png");
        ASSERT_NE(texture, nullptr) << c.why;
        ASSERT_EQ(log.errors.size(), 1u) << c.why;
        EXPECT_TRUE(log.anyContains(log.errors, "huge.png: " + c.why)) << log.errors[0];
        EXPECT_EQ(texture->size(), Size(float(c.width), float(c.height)));
        EXPECT_FALSE(texture->decodable());
        EXPECT_TRUE(texture->pixels().empty());
        std::uint8_t untouched[8] = {0xee, 0xee, 0xee, 0xee, 0xee, 0xee, 0xee, 0xee};
        EXPECT_FALSE(texture->decodeInto(untouched, 8));
        EXPECT_EQ(untouched[0], 0xee);
        EXPECT_EQ(log.errors.size(), 1u) << "reported again";
    }
}

TEST_F(TextureCacheTest, RemovingAllTexturesReleasesWhatNothingElseHolds)
{
    writePng(dir / "a.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    writePng(dir / "b.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    static std::vector<void*> released;
    released.clear();
    auto release = [](void* copy) { released.push_back(copy); };
    int copyA = 0, copyB = 0, otherRendererB = 0;
    const int rendererOne = 0, rendererTwo = 0; // their addresses tell two renderers apart
    Texture* a = cache.get("a.png");
    Texture* b = cache.get("b.png");
    ASSERT_TRUE(a && b);
    a->keepRendererCopy(&rendererOne, &copyA, release);
    b->keepRendererCopy(&rendererOne, &copyB, release);
    b->keepRendererCopy(&rendererTwo, &otherRendererB, release);
    EXPECT_EQ(b->rendererCopy(&rendererOne), &copyB);
    EXPECT_EQ(b->rendererCopy(&rendererTwo), &otherRendererB);

    RefPtr<Texture> shown(b); // as a sprite on screen would
    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(released, std::vector<void*>{&copyA});
    shown = nullptr;
    EXPECT_EQ(released, (std::vector<void*>{&copyA, &copyB, &otherRendererB}));
}

// Each renderer drops only its own copy; a new copy of the same renderer replaces its old one.
TEST_F(TextureCacheTest, EachRendererKeepsAndDropsOnlyItsOwnCopy)
{
    writePng(dir / "a.png", rgba2x1({1, 2, 3, 4, 5, 6, 7, 8}));
    static std::vector<void*> released;
    released.clear();
    auto release = [](void* copy) { released.push_back(copy); };
    int first = 0, second = 0, other = 0;
    const int rendererOne = 0, rendererTwo = 0;
    Texture* a = cache.get("a.png");
    ASSERT_TRUE(a);
    a->keepRendererCopy(&rendererOne, &first, release);
    a->keepRendererCopy(&rendererTwo, &other, release);
    a->keepRendererCopy(&rendererOne, &second, release);
    EXPECT_EQ(released, std::vector<void*>{&first});
    a->dropRendererCopy(&rendererOne);
    EXPECT_EQ(released, (std::vector<void*>{&first, &second}));
    EXPECT_EQ(a->rendererCopy(&rendererOne), nullptr);
    EXPECT_EQ(a->rendererCopy(&rendererTwo), &other);
    EXPECT_TRUE(a->hasRendererCopy());
    a->dropRendererCopy(&rendererOne); // nothing left of it: nothing happens
    EXPECT_EQ(released.size(), 2u);
}

} // namespace
} // namespace engine
