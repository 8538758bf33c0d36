#pragma once
// Host messages as the host sends them: on whatever thread it calls from (a phone's UI thread is
// not its render thread), even from inside a message the game is sending it. They wait here and
// the game's next frame takes them in order, on the game's thread, so that no host call touches
// the game's state or re-enters it.

#include <cstddef>
#include <functional>
#include <string>

namespace bridge {

// Any thread. `text` is the message as UTF-8; a message over the size limit comes as the start
// that the trace shows and its full length in `units` of `unit` (for the one line that drops it).
void postFromHost(std::string text);
void postOversizedFromHost(std::string start, std::size_t units, const char* unit);

// Any thread: work for the game's thread (a touch from a phone's UI thread, which is not the
// thread that draws), done by the next frame in order with the messages posted around it.
void postToGame(std::function<void()> work);

// The game's thread, once a frame: delivers what was posted before this call, messages and work.
void deliverHostMessages();

// Messages and work waiting (tests).
std::size_t pendingHostMessages();

} // namespace bridge
