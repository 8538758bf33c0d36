#pragma once
// One command of a runner script played through the driver, as the runner and the tests play them.

#include "hosts/headless/Script.h"

#include <functional>
#include <string>

namespace headless {

// Takes the shot named by a `shot` command; returns an error text when it cannot.
using ShotTaker = std::function<std::string(const std::string& name)>;

// Plays `command`; returns an error text for a script error (a path that matches nothing, a shot
// that could not be taken), else "".
std::string playCommand(const Command& command, const ShotTaker& shot);

} // namespace headless
