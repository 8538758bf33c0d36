#pragma once
// For the sound test's tools, which start the game only to look things up in it: its debug lines
// and events go nowhere, its errors and missing names to standard error.

#include "engine/platform/Log.h"

#include <iostream>
#include <string_view>

class ErrorsOnlyLog final : public engine::log::Sink {
public:
    void debug(std::string_view) override {}
    void error(std::string_view line) override { std::cerr << "error: " << line << '\n'; }
    void event(std::string_view) override {}
    void missing(std::string_view what) override { std::cerr << "missing: " << what << '\n'; }
};
