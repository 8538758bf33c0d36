#pragma once
// A clean engine (see EngineFixture) whose files are the particle fixtures: among them one picture,
// "particles/dot.png". The texture cache is emptied afterwards.

#include "support/EngineFixture.h"

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"

#include <string>

class PictureFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine::Files::instance().setRoot(std::string(TEST_SOURCE_DIR) + "/engine/particles/fixtures");
    }
    void TearDown() override
    {
        engine::TextureCache::instance().removeAllTextures();
        engine::Files::instance().setRoot(".");
        EngineFixture::TearDown();
    }
};
