// Plays a runner script through the runner's driver and writes it out as the JVM host's commands,
// one a line: every touch event as the game was given it, in window pixels (so node names are
// resolved where the nodes were at that moment), the waits, keys, host text and the lifecycle;
// shots are left out. The JVM host then plays the same game without knowing any node.
//
// usage: script-for-java ASSETS SCRIPT [SEED]; exit status 2 on a bad script or one the JVM host
// cannot play.

#include "ErrorsOnlyLog.h"
#include "engine/platform/Log.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Play.h"
#include "hosts/headless/Script.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using headless::Command;
using headless::Driver;

// Numbers written so that they read back as the same value: points as floats, waits as doubles.
template <class Number> std::string exact(Number value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

const char* touchWord(Driver::Touch phase)
{
    switch (phase) {
    case Driver::Touch::Down:
        return "down";
    case Driver::Touch::Move:
        return "move";
    case Driver::Touch::Up:
        return "up";
    case Driver::Touch::Cancel:
        return "cancel";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: script-for-java ASSETS SCRIPT [SEED]\n";
        return 2;
    }
    std::ifstream file(argv[2]);
    std::stringstream text;
    text << file.rdbuf();
    const headless::ParseResult script = headless::parseScript(text.str());
    if (!file || !script.ok()) {
        std::cerr << argv[2] << ": " << (file ? script.error : "cannot be read") << '\n';
        return 2;
    }

    ErrorsOnlyLog quiet;
    engine::log::setSink(&quiet);
    bridge::BuiltInHostLayer host; // no banner, as the JVM host by default
    host.install();
    Driver::setFrameHook([&host] { host.pump(); });
    Driver::setTouchHook([](Driver::Touch phase, int finger, engine::Vec2 at) {
        std::cout << touchWord(phase) << ' ' << exact(at.x) << ' ' << exact(at.y);
        if (finger != 0)
            std::cout << ' ' << finger;
        std::cout << '\n';
    });
    dayloop::RuntimeConfig config;
    config.assets = argv[1];
    config.seed = argc == 4 ? std::stoull(argv[3]) : 1;
    dayloop::Runtime::start(std::move(config));

    int status = 0;
    for (const Command& command : script.commands) {
        switch (command.verb) {
        case Command::Verb::Wait:
            std::cout << "wait " << exact(command.seconds) << '\n';
            break;
        case Command::Verb::Key:
            std::cout << "key " << command.text << '\n';
            break;
        case Command::Verb::Host:
            std::cout << "host " << command.text << '\n';
            break;
        case Command::Verb::Background:
            std::cout << "background\n";
            break;
        case Command::Verb::Foreground:
            std::cout << "foreground\n";
            break;
        default: // touches are written as the driver gives them; shots are not the JVM host's
            break;
        }
        const std::string error =
            headless::playCommand(command, [](const std::string&) { return std::string(); });
        if (!error.empty()) {
            std::cerr << argv[2] << ": line " << command.line << ": " << error << '\n';
            status = 2;
            break;
        }
    }
    dayloop::Runtime::shutdown();
    engine::log::setSink(nullptr);
    return status;
}
