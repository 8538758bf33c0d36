// The mixer's voice rule hears a sound as a line only when the game says so: every sound the
// recipes make as speech must be a line, and nothing else.

#include "game/common/Voices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::SoundRole;

TEST(Voices, EverySpokenSoundIsALineAndNothingElse)
{
    std::ifstream recipes(std::string(TEST_SOURCE_DIR) + "/../art/sounds/recipes.txt");
    ASSERT_TRUE(recipes) << "art/sounds/recipes.txt";
    int spoken = 0, others = 0;
    for (std::string line; std::getline(recipes, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string path, kind;
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        const SoundRole role = soundRole(path);
        if (kind == "speech") {
            EXPECT_NE(role, SoundRole::Effect) << path << " is spoken";
            ++spoken;
        } else {
            EXPECT_EQ(role, SoundRole::Effect) << path << " is " << kind;
            ++others;
        }
    }
    EXPECT_GT(spoken, 0);
    EXPECT_GT(others, 0);
}

TEST(Voices, ALineIsOneWithOrWithoutTheSoundsFolder)
{
    // The game names some sounds through the "sounds" search path.
    const char* const pairs[][2] = {{"sounds/speaking/9.mp3", "speaking/9.mp3"},
                                    {"sounds/congratulation2.mp3", "congratulation2.mp3"},
                                    {"sounds/scene2/Dressup_Laugh.mp3", "scene2/Dressup_Laugh.mp3"},
                                    {"sounds/completion.mp3", "completion.mp3"}};
    for (const auto& pair : pairs)
        EXPECT_EQ(soundRole(pair[0]), soundRole(pair[1])) << pair[1];
    EXPECT_EQ(soundRole("speaking/9.mp3"), SoundRole::Voice);
    EXPECT_EQ(soundRole("other/speaking/9.mp3"), SoundRole::Effect) << "a folder only where the sounds are";
}

} // namespace
