#pragma once
// A clean bridge for each test: empty registry, fresh in-memory settings, the default view, the
// log captured and a host channel that records what the library sends.

#include "game/bridge/NDKHelper.h"

#include "engine/platform/HostChannel.h"
#include "engine/platform/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/support/LogCapture.h"
#include "engine/view/View.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace bridge::testing {

class RecordingChannel final : public engine::HostChannel {
public:
    bool send(std::string_view text) override
    {
        sent.emplace_back(text);
        return true;
    }
    std::vector<std::string> sent;
};

inline void clearRegistry()
{
    while (!NDKHelper::GetSelectors().empty())
        NDKHelper::RemoveAtIndex(0);
}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearRegistry();
        engine::SettingsStore::instance().close();
        engine::View::instance().reset();
        engine::setHostChannel(&host);
    }
    void TearDown() override
    {
        engine::setHostChannel(nullptr);
        engine::SettingsStore::instance().close();
        clearRegistry();
    }

    bool settingsUntouched() const
    {
        const auto& settings = engine::SettingsStore::instance();
        return !settings.has("adData") && !settings.has("scaleY");
    }

    RecordingChannel host;
    engine::test::LogCapture log; // from construction to destruction
};

// Test names from a case's `what`: "banner request" -> "banner_request".
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

inline constexpr const char* kHideAd = R"({"calling_method_name":"hideAd"})";

inline std::string bannerAnswer(std::string_view bundleId)
{
    return R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":")" +
           std::string(bundleId) + R"("}})";
}

} // namespace bridge::testing
