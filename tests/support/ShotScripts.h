#pragma once
// The runner's screenshot scripts (scripts/shots/*.script), for tests that play each of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

// Their names in `folder` (no folder, no extension), sorted.
inline std::vector<std::string> shotScripts(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".script")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A test's name for one ("closeup-2x": "closeup2x").
inline std::string shotScriptTestName(const ::testing::TestParamInfo<std::string>& script)
{
    std::string name = script.param;
    std::erase(name, '-');
    return name;
}

} // namespace test
