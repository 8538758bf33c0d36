#include "hosts/headless/Shots.h"

#include "engine/platform/Log.h"

namespace headless {

struct Shots::Impl {};

Shots::Shots() = default;
Shots::~Shots() = default;

bool Shots::write(const std::filesystem::path& file)
{
    engine::log::error("screenshots are not available in this build: " + file.string());
    return false;
}

} // namespace headless
