#pragma once
// Where text messages for the app's host layer go. The game's bridge formats the messages; the
// host that drives the library decides who receives them (the JVM, or a built-in host layer).

#include <string_view>

namespace engine {

class HostChannel {
public:
    virtual ~HostChannel() = default;
    // Returns false when nobody could take the message (it is dropped).
    virtual bool send(std::string_view text) = 0;
};

// The current channel, or nullptr. Not owned; must outlive its use.
HostChannel* hostChannel();
void setHostChannel(HostChannel* channel);

} // namespace engine
