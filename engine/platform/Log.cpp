/*
 * Passes log lines to one current sink, which writes to stderr until a host sets another. The four
 * line functions go through asOneLine, which hands the sink either the caller's own text or an
 * escaped copy; debugf formats first and then takes the debug path. A sink that keeps a line must
 * copy it, since the view may point into a string that ends with the call.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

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
        // The precision bounds the read, because a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
};

StderrSink defaultSink;
Sink* current = &defaultSink;

// Takes an unsigned char so that UTF-8 bytes from 0x80 up pass as text; as negative chars they
// would test below 0x20.
bool control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Names and text from files and hosts can hold any byte; each line stays one line of text.
template <typename Deliver>
void asOneLine(std::string_view line, Deliver deliver)
{
    if (std::none_of(line.begin(), line.end(), [](char c) { return control(static_cast<unsigned char>(c)); })) {
        deliver(line);
        return;
    }
    std::string escaped;
    escaped.reserve(line.size() + 8);
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (!control(c)) {
            escaped += ch;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            // Room for the backslash, the x, two hex digits and the terminator.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            escaped += code;
        }
    }
    deliver(escaped);
}

} // namespace

std::string oneLine(std::string_view text)
{
    std::string line;
    // Copied inside the callback, while an escaped string still exists.
    asOneLine(text, [&line](std::string_view l) { line = l; });
    return line;
}

void setSink(Sink* sink) { current = sink ? sink : &defaultSink; }
void debug(std::string_view line) { asOneLine(line, [](std::string_view l) { current->debug(l); }); }
void error(std::string_view line) { asOneLine(line, [](std::string_view l) { current->error(l); }); }
void event(std::string_view record) { asOneLine(record, [](std::string_view l) { current->event(l); }); }
void missing(std::string_view what) { asOneLine(what, [](std::string_view l) { current->missing(l); }); }

void debugf(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 bytes plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    debug(buffer);
}

} // namespace engine::log
