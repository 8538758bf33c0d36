#pragma once
// Collects log lines for the lifetime of the object and restores the default sink afterwards, so a
// test that expects an error line also keeps it off stderr.

#include "engine/platform/Log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

class LogCapture final : public log::Sink {
public:
    LogCapture() { log::setSink(this); }
    ~LogCapture() override { log::setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void debug(std::string_view line) override { debugs.emplace_back(line); }
    void error(std::string_view line) override { errors.emplace_back(line); }
    void event(std::string_view record) override { events.emplace_back(record); }
    void missing(std::string_view what) override { missings.emplace_back(what); }

    void clear()
    {
        debugs.clear();
        errors.clear();
        events.clear();
        missings.clear();
    }

    // The events that start with `prefix`, in order.
    std::vector<std::string> eventsStartingWith(std::string_view prefix) const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.starts_with(prefix))
                out.push_back(e);
        return out;
    }

    // True when some line contains `part`.
    static bool anyContains(const std::vector<std::string>& lines, std::string_view part)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<std::string> debugs, errors, events, missings;
};

} // namespace engine::test
