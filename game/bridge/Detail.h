#pragma once
// Inside the bridge only.

#include "engine/platform/HostChannel.h"

#include <cstddef>
#include <string_view>

namespace bridge::detail {

// The JVM's channel while the library is loaded by a JVM, otherwise null.
engine::HostChannel* jvmChannel();

// Traces the start of a host text that is too long to take and logs that it was dropped.
void dropOversized(std::string_view start, std::size_t size, const char* unit);

} // namespace bridge::detail
