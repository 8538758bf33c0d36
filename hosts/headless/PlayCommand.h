#pragma once
// One script command played through the driver: what the runner and the browser's page do with
// every line of a script. A `shot` goes to the caller, which draws and keeps the frame its own way
// (the runner writes a PNG file, the page hands its canvas over).

#include "hosts/headless/Script.h"

#include <functional>
#include <string>

namespace headless {

// Takes a shot of the current frame by the name the script gave; returns an error text, or "".
using ShotTaker = std::function<std::string(const std::string& name)>;

// Plays `command` (a `wait` in full); returns an error text for a script error (a path that
// matches nothing), or "".
std::string playCommand(const Command& command, const ShotTaker& shot);

} // namespace headless
