/*
 * Holds the current host channel as a plain pointer, null until set.
 */
#include "engine/platform/HostChannel.h"

namespace engine {
namespace {
HostChannel* current = nullptr;
}
HostChannel* hostChannel() { return current; }
void setHostChannel(HostChannel* channel) { current = channel; }
} // namespace engine
