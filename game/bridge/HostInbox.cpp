/*
 * Holds messages and work posted from any thread in one locked queue and runs them on the game's
 * thread in posting order. The three posting functions wrap their input as a Posted and append it;
 * deliverHostMessages swaps the whole queue out and dispatches each entry.
 */
#include "game/bridge/HostInbox.h"

#include "game/bridge/Detail.h"
#include "game/bridge/HostBridge.h"

#include <mutex>
#include <vector>

namespace bridge {
namespace {

struct Posted {
    std::string text;
    std::size_t oversizedUnits = 0; // 0: a message to deliver
    const char* unit = nullptr;
    std::function<void()> work; // set: work to do, no message
};

std::mutex inboxMutex;
std::vector<Posted> inbox;      // guarded by inboxMutex
std::vector<Posted> delivering; // the game thread's only; kept to reuse its storage

void post(Posted posted)
{
    std::lock_guard lock(inboxMutex);
    inbox.push_back(std::move(posted));
}

} // namespace

void postFromHost(std::string text)
{
    post({std::move(text), 0, nullptr, {}});
}

void postOversizedFromHost(std::string start, std::size_t units, const char* unit)
{
    post({std::move(start), units, unit, {}});
}

void postToGame(std::function<void()> work)
{
    if (work)
        post({{}, 0, nullptr, std::move(work)});
}

void deliverHostMessages()
{
    {
        std::lock_guard lock(inboxMutex);
        if (inbox.empty())
            return;
        delivering.swap(inbox);
    }
    // The lock is already released here, so an entry may post again without deadlocking; what it
    // posts lands in inbox and waits for the next call.
    for (const Posted& posted : delivering) {
        if (posted.work)
            posted.work();
        else if (posted.oversizedUnits)
            detail::dropOversized(posted.text, posted.oversizedUnits, posted.unit);
        else
            receiveFromHost(posted.text);
    }
    // Must be empty before the next swap, or these entries would go back into inbox.
    delivering.clear();
}

std::size_t pendingHostMessages()
{
    std::lock_guard lock(inboxMutex);
    return inbox.size();
}

} // namespace bridge
