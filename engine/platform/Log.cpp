#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine::log {
namespace {

class StderrSink final : public Sink {
public:
    void debug(std::string_view line) override { print("", line); }
    void error(std::string_view line) override { print("error: ", line); }
    void event(std::string_view) override {}
    void missing(std::string_view what) override { print("missing: ", what); }

private:
    static void print(const char* prefix, std::string_view line)
    {
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
};

StderrSink defaultSink;
Sink* current = &defaultSink;

} // namespace

void setSink(Sink* sink) { current = sink ? sink : &defaultSink; }
void debug(std::string_view line) { current->debug(line); }
void error(std::string_view line) { current->error(line); }
void event(std::string_view record) { current->event(record); }
void missing(std::string_view what) { current->missing(what); }

void debugf(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    current->debug(buffer);
}

} // namespace engine::log
