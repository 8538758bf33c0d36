#pragma once
// Screenshots of the current frame (640x960 PNG), drawn by the headless software renderer.

#include <filesystem>
#include <memory>

namespace headless {

class Shots {
public:
    Shots();
    ~Shots();
    bool write(const std::filesystem::path& file);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace headless
