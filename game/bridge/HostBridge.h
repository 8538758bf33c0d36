#pragma once
// The host side of the bridge as seen from C++: the receive path shared by every host, and the
// built-in host layer that stands in for the app's Java side in the runner, the desktop host and
// the tests.

#include "engine/platform/HostChannel.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace bridge {

// Text from the host layer (UTF-8, any content): traced, checked, parsed and dispatched to
// NDKHelper::HandleMessage. Bad text is dropped with one line on the standard error stream (a
// parse failure) or in the log (anything else).
void receiveFromHost(std::string_view utf8);

// Answers "loadAdMobBanner" with "returnFromBanner" {"bundleid": "<height>"} when it has a banner
// height (none: no answer) and takes "hideAd". Like a real host it answers later, never inside
// the send: answers wait until the host's next pump(), which it calls once per frame.
class BuiltInHostLayer final : public engine::HostChannel {
public:
    explicit BuiltInHostLayer(std::optional<int> bannerHeight = std::nullopt) : bannerHeight_(bannerHeight) {}
    ~BuiltInHostLayer() override;
    BuiltInHostLayer(const BuiltInHostLayer&) = delete;
    BuiltInHostLayer& operator=(const BuiltInHostLayer&) = delete;

    // Makes this the current host channel; the destructor takes it out again.
    void install();

    bool send(std::string_view text) override;
    // Delivers the answers queued before this call; answers to messages sent while delivering
    // wait for the next pump.
    void pump();

    std::optional<int> bannerHeight() const { return bannerHeight_; }
    void setBannerHeight(std::optional<int> height) { bannerHeight_ = height; }
    std::size_t pendingAnswers() const { return answers_.size(); }

private:
    std::optional<int> bannerHeight_;
    std::deque<std::string> answers_;
};

} // namespace bridge
