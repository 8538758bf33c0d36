// Pictures downloaded while the game runs: sizes from the page's list at once, one download per
// picture when its texture is first made, and a failed one reported once, when it fails.

#include "hosts/web/PictureDownloads.h"

#include "engine/files/Files.h"

#include "engine/support/LogCapture.h"
#include "engine/support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

namespace web {
namespace {

namespace fs = std::filesystem;
using engine::TextureCache;

// A picture of `width` by `height` pixels, every byte 200.
void writePng(const fs::path& path, int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel, with the product widened to size_t by its first factor; a 4 by 2 picture
    // takes 32 bytes.
    const std::vector<png_byte> pixels(std::size_t(width) * height * 4, 200);
    // A row stride of 0 tells libpng that the rows are packed without gaps. A failed ASSERT leaves
    // only this function; the calling test runs on.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << path;
}

// Headers as the files say them (8-bit RGBA) and the files' sizes.
const char* kList =
    R"({"pictures": {"a.png": [4, 2, 8, 6, 90], "menu/b.png": [640, 960, 8, 6, 4000]}, "sounds": ["s.mp3"]})";

// Runs the process-wide TextureCache and Files against a PictureDownloads whose fetches are merely
// recorded: no picture arrives until a test writes its file and calls arrived().
class PictureDownloadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Files::instance().setRoot(dir.path());
        std::string why;
        ASSERT_TRUE(downloads.readList(kList, why)) << why;
        TextureCache::instance().setPictureSource(&downloads);
        // The page lists every asset in its file system from the start, empty until it comes.
        engine::test::writeFile(dir / "a.png", "");
        engine::test::writeFile(dir / "menu/b.png", "");
    }
    void TearDown() override
    {
        // The cache is a singleton that outlives the fixture, so its textures and its pointer to
        // downloads have to go before the members are destroyed; otherwise the next test could
        // reach a dead source.
        TextureCache::instance().removeAllTextures();
        TextureCache::instance().setPictureSource(nullptr);
        engine::Files::instance().setRoot(".");
    }

    engine::test::TempDir dir;
    engine::test::LogCapture log;
    std::vector<std::string> fetched;
    // Declared last because it is built from dir, and so destroyed first, while the fetched list
    // its callback fills still exists.
    PictureDownloads downloads{dir.path(), [this](const std::string& name) { fetched.push_back(name); }};
};

TEST_F(PictureDownloadsTest, ATextureHasItsListedSizeAtOnceAndItsFileIsFetchedOnce)
{
    engine::Texture* a = TextureCache::instance().get("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(a->height(), 2);
    engine::Files::instance().addSearchPath("menu");
    ASSERT_NE(TextureCache::instance().get("b.png"), nullptr) << "found through a search path";
    EXPECT_EQ(TextureCache::instance().get("b.png")->width(), 640);
    // b.png was asked for twice above but is fetched once, under its listed name menu/b.png and
    // not the name it was asked by.
    EXPECT_EQ(fetched, (std::vector<std::string>{"a.png", "menu/b.png"}));
    EXPECT_EQ(downloads.pending(), 2u);

    // The next screen makes its texture again: the file is on its way already.
    TextureCache::instance().removeAllTextures();
    ASSERT_NE(TextureCache::instance().get("a.png"), nullptr);
    EXPECT_EQ(fetched.size(), 2u);

    // The file is put in place before arrived() is called, since the pixels asked for afterwards
    // are read from it: 4 * 2 * 4 = 32 bytes.
    writePng(dir / "a.png", 4, 2);
    downloads.arrived("a.png", true, "");
    EXPECT_EQ(downloads.pending(), 1u);
    EXPECT_EQ(TextureCache::instance().get("a.png")->pixels().size(), 4u * 2 * 4);
    downloads.arrived("a.png", true, ""); // said twice: counted once
    downloads.arrived("unlisted.png", true, "");
    EXPECT_EQ(downloads.pending(), 1u);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PictureDownloadsTest, AFailedDownloadIsOneLineAndNoPixels)
{
    engine::Texture* b = TextureCache::instance().get("menu/b.png");
    ASSERT_NE(b, nullptr);
    // A failure ends the download too, so pending() falls to 0 and a host waiting on it can go on.
    // The error is logged at this call, before any pixels are asked for.
    downloads.arrived("menu/b.png", false, "HTTP 404");
    EXPECT_EQ(downloads.pending(), 0u);
    EXPECT_EQ(log.errors,
              std::vector<std::string>{"picture menu/b.png: download failed (HTTP 404); drawn as nothing"});
    EXPECT_TRUE(b->pixels().empty());
    EXPECT_TRUE(b->pixels().empty());
    TextureCache::instance().removeAllTextures();
    EXPECT_TRUE(TextureCache::instance().get("menu/b.png")->pixels().empty())
        << "made again on the next screen";
    // Three requests for pixels, one of them through a remade texture, have added no second line.
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(fetched.size(), 1u) << "not fetched again";
}

// Drawn before it came (a host that did not wait for pending()): not decoded from its empty file.
TEST_F(PictureDownloadsTest, APictureNotYetHereIsNotDecodedFromItsEmptyFile)
{
    engine::Texture* a = TextureCache::instance().get("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->pixels().empty());
    EXPECT_EQ(log.errors,
              std::vector<std::string>{"picture a.png: drawn before its download ended; drawn as nothing"});
}

TEST_F(PictureDownloadsTest, APictureThePageDidNotListIsReadWhereItLies)
{
    // This name is not in kList, so the size comes from the file itself and nothing is fetched; 3
    // * 5 * 4 gives 60 bytes of pixels.
    writePng(dir / "own.png", 3, 5);
    engine::Texture* own = TextureCache::instance().get("own.png");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->height(), 5);
    EXPECT_EQ(own->pixels().size(), 3u * 5 * 4);
    EXPECT_TRUE(fetched.empty());
}

TEST(PictureDownloadsList, ABadListIsRefusedWithItsReasonAndKeepsWhatWasRead)
{
    struct Bad {
        const char* list;
        const char* why;
    };
    // An entry holds five numbers: width, height, bit depth, colour type and file size. The
    // picture rows break this one way each: a number too few, zero width, a height of 99999, text
    // for numbers, depth 0, colour type 7, size 0, a number too many. In the last row the valid
    // y.png comes first, to show whether a list is taken piecemeal.
    const Bad bad[] = {
        {"not json", "line 1"},
        {"[]", "no \"pictures\" object"},
        {R"({"pictures": []})", "no \"pictures\" object"},
        {R"({"pictures": {"x.png": [4, 4, 8, 6]}})", "picture \"x.png\""},
        {R"({"pictures": {"x.png": [0, 3, 8, 6, 10]}})", "picture \"x.png\""},
        {R"({"pictures": {"x.png": [3, 99999, 8, 6, 10]}})", "picture \"x.png\""},
        {R"({"pictures": {"x.png": ["4", "4", 8, 6, 10]}})", "picture \"x.png\""},
        {R"({"pictures": {"x.png": [4, 4, 0, 6, 10]}})", "picture \"x.png\""},
        {R"({"pictures": {"x.png": [4, 4, 8, 7, 10]}})", "picture \"x.png\""},
        {R"({"pictures": {"x.png": [4, 4, 8, 6, 0]}})", "picture \"x.png\""},
        {R"({"pictures": {"y.png": [1, 1, 8, 6, 10], "x.png": [4, 4, 8, 6, 10, 4]}})", "picture \"x.png\""},
    };
    for (const Bad& b : bad) {
        PictureDownloads downloads("/assets", [](const std::string&) {});
        std::string why;
        ASSERT_TRUE(downloads.readList(R"({"pictures": {"kept.png": [2, 2, 8, 6, 10]}})", why));
        EXPECT_FALSE(downloads.readList(b.list, why)) << b.list;
        EXPECT_NE(why.find(b.why), std::string::npos) << b.list << ": " << why;
        // Just kept.png from the good list remains; had y.png been taken before x.png failed, the
        // count would be 2.
        EXPECT_EQ(downloads.listed(), 1u) << b.list << ": nothing of a bad list is taken";
    }
}

} // namespace
} // namespace web
