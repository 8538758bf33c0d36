// The pictures ship in two sets made from the same drawings: at twice the design size under the
// asset root and at the design size under 1x/. Every picture is in both, at exactly half the
// pixels in the design-size set, so that a texture measures the same in design points whichever
// set the screen gets.

#include "engine/files/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> picturesUnder(const fs::path& root, bool skipDesignSize)
{
    std::set<std::string> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (skipDesignSize && it->is_directory() && it->path() == root / "1x") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".png")
            found.insert(it->path().lexically_relative(root).string());
    }
    return found;
}

TEST(PictureSets, EveryPictureIsInBothSetsAtHalfThePixels)
{
    const fs::path root = ASSET_DIR;
    const std::set<std::string> doubled = picturesUnder(root, true);
    const std::set<std::string> designSize = picturesUnder(root / "1x", false);
    ASSERT_FALSE(doubled.empty());
    EXPECT_EQ(doubled, designSize) << "the two sets hold the same pictures";
    for (const std::string& name : doubled) {
        int width = 0, height = 0, smallWidth = 0, smallHeight = 0;
        ASSERT_TRUE(engine::readPngSize(root / name, width, height)) << name;
        if (!engine::readPngSize(root / "1x" / name, smallWidth, smallHeight))
            continue; // reported above
        EXPECT_EQ(smallWidth * 2, width) << name;
        EXPECT_EQ(smallHeight * 2, height) << name;
    }
}

} // namespace
