#pragma once
// What the file fuzzers share: a log sink that holds each input to "a bad file gives one clear
// line", a scratch folder for the file under test (in memory where the system has one, so a write
// per input costs little), and the abort that tells libFuzzer a promise was broken.

#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fuzz {

[[noreturn]] inline void broken(const char* promise, std::string_view detail = {})
{
    std::fprintf(stderr, "broken promise: %s\n%.*s\n", promise, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Counts the lines of one input. Every error or missing line must be a single line.
class CheckingSink final : public engine::log::Sink {
public:
    void debug(std::string_view) override {}
    void event(std::string_view) override {}
    void error(std::string_view line) override
    {
        check(line);
        ++errors;
        lastError.assign(line);
    }
    void missing(std::string_view what) override
    {
        check(what);
        ++missings;
    }
    void clear()
    {
        errors = missings = 0;
        lastError.clear();
    }

    int errors = 0;
    int missings = 0;
    std::string lastError;

private:
    static void check(std::string_view line)
    {
        if (line.empty() || line.find_first_of("\n\r") != std::string_view::npos)
            broken("a log line is one non-empty line", line);
    }
};

// A fresh folder for the life of the fuzzer, removed at exit.
inline const std::filesystem::path& scratch()
{
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec))
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "dayloop-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            broken("a scratch folder can be made");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void writeFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        broken("the scratch file can be written", path.string());
}

// The engine as the fuzzers that build and draw nodes need it: the log into `sink`, the scratch
// folder as the asset root with `assets` (the shipped ones) behind it, settings in memory, and a
// running scene whose one layer the input's nodes go into.
inline engine::Layer* startEngine(engine::log::Sink& sink, const char* assets)
{
    engine::log::setSink(&sink);
    engine::Files::instance().setRoot(scratch());
    engine::Files::instance().addSearchPath(assets);
    engine::SettingsStore::instance().open({});
    engine::Director& director = engine::Director::instance();
    director.reset();
    director.setAnimationInterval(1.0 / 30);
    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    scene->addChild(layer.get());
    director.runWithScene(scene);
    director.mainLoop(1.0 / 30);
    return layer.get(); // held by the running scene
}

} // namespace fuzz
