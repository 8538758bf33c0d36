// The game in a browser page. The page (page.js) fills the in-memory file system with the node
// files and an empty entry for every picture and sound, then calls these entries: a script on the
// virtual clock (the runner's script language and trace) or the game in real time, with touches,
// keys, the tab's visibility and messages from the page's host layer. Pictures are downloaded
// when a texture first needs them; no frame is drawn before they have come.

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Url.h"
#include "engine/storage/SettingsStore.h"
#include "engine/view/View.h"
#include "game/app/Runtime.h"
#include "game/bridge/HostBridge.h"
#include "hosts/common/FramePacer.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/OpenedLinks.h"
#include "hosts/headless/Script.h"
#include "hosts/headless/Trace.h"
#include "hosts/web/PageCalls.h"
#include "hosts/web/PictureDownloads.h"
#include "hosts/web/ScriptPlayer.h"
#include "hosts/web/StoredFileOps.h"
#include "hosts/web/WebAudio.h"
#include "hosts/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = "/assets";
const fs::path kAssetList = "/assets.json";
const fs::path kData = "/data";
// Kept apart from other pages of the same site.
constexpr const char* kStoragePrefix = "dayloop/";

class PageStorage final : public web::TextStorage {
public:
    std::optional<std::string> get(const std::string& key) override { return web::page::storageGet(key); }
    bool put(const std::string& key, const std::string& text, std::string& why) override
    {
        return web::page::storagePut(key, text, why);
    }
};

// Messages for the host layer go to the page; a banner height the page was given is answered as
// the built-in host layer answers it, on the next frame.
class PageHost final : public engine::HostChannel {
public:
    explicit PageHost(std::optional<int> bannerHeight) : answers_(bannerHeight) {}
    bool send(std::string_view text) override
    {
        web::page::hostOut(std::string(text));
        return answers_.send(text);
    }
    void pump() { answers_.pump(); }

private:
    bridge::BuiltInHostLayer answers_;
};

// The game in real time logs to the page's console.
class PageLog final : public engine::log::Sink {
public:
    void debug(std::string_view line) override
    {
        web::page::log(web::page::LogKind::Debug, std::string(line));
    }
    void error(std::string_view line) override
    {
        web::page::log(web::page::LogKind::Error, std::string(line));
    }
    void event(std::string_view) override {}
    void missing(std::string_view what) override
    {
        web::page::log(web::page::LogKind::Missing, std::string(what));
    }
};

struct Game {
    std::ostringstream traceText;
    std::unique_ptr<headless::Trace> trace; // a script's
    PageLog pageLog;
    std::unique_ptr<PageHost> host;
    std::unique_ptr<web::PictureDownloads> pictures;
    PageStorage storage;
    web::StoredFileOps storedFiles{storage, kStoragePrefix};
    std::unique_ptr<web::ScriptPlayer> player;
    web::WebAudio* audio = nullptr; // the game's in real time (owned by engine::Audio)
    web::WebCanvas canvas;
    engine::RgbaImage shot; // the last one taken
    hosts::FramePacer pacer{1.0 / 30};
    double nextFrameAt = 0;
    std::string returned; // what the last call that returns text handed out
};

Game* game = nullptr;

const char* handOut(std::string text)
{
    game->returned = std::move(text);
    return game->returned.c_str();
}

// What dayloop_frame() did.
enum FrameResult { kWaited = 0, kDrawn = 1, kLoading = 2, kEnded = 3 };

} // namespace

extern "C" {

// Starts the game: with a script (the runner's language) on the virtual clock, or in real time
// when `script` is null (with its trace too when `traced`). `bannerHeight` below 0: banner
// requests are not answered. Returns "" or why it cannot start ("line 3: ...": the script is
// checked whole before anything runs).
EMSCRIPTEN_KEEPALIVE const char* dayloop_start(const char* script, int seed, int bannerHeight, int width,
                                               int height, int traced)
{
    static Game state;
    game = &state;
    if (dayloop::Runtime::running())
        return handOut("the game is running already");
    headless::ParseResult parsed;
    if (script) {
        parsed = headless::parseScript(script);
        if (!parsed.ok())
            return handOut(parsed.error);
    }

    if (script || traced) {
        game->trace =
            std::make_unique<headless::Trace>([] { return headless::Driver::now(); }, &game->traceText);
        game->trace->setStrict(script != nullptr);
    } else {
        engine::log::setSink(&game->pageLog);
    }
    game->pictures = std::make_unique<web::PictureDownloads>(kAssets, web::page::fetchPicture);
    std::string why;
    const auto list = engine::readWholeFile(kAssetList, 16u << 20, why);
    if (!list || !game->pictures->readList(*list, why))
        engine::log::error("asset list " + kAssetList.string() + ": " + why + "; pictures are read as files");
    engine::TextureCache::instance().setPictureSource(game->pictures.get());

    game->host =
        std::make_unique<PageHost>(bannerHeight >= 0 ? std::optional<int>(bannerHeight) : std::nullopt);
    engine::setHostChannel(game->host.get());
    // Traced as the runner traces it, then opened by the page in a new tab: an address as it is,
    // a page that ships with the game from the site's copy of the assets.
    engine::setUrlOpener([](const std::string& url) {
        headless::traceOpenedLink(kAssets, url);
        if (const auto page = engine::shippedPage(url))
            web::page::openLink("assets/" + engine::percentEncode(*page, "/"));
        else
            web::page::openLink(url);
    });
    headless::Driver::setFrameHook([] { game->host->pump(); });

    // A script starts from no settings, as the runner does; the game keeps them in the page's
    // storage.
    std::error_code ec;
    fs::remove_all(kData, ec);
    if (!script) {
        game->storedFiles.restore(kData);
        engine::SettingsStore::instance().setFileOps(&game->storedFiles);
    }

    dayloop::RuntimeConfig config;
    config.assets = kAssets;
    config.data = kData;
    config.seed = std::uint64_t(seed);
    config.frameWidth = width;
    config.frameHeight = height;
    if (script) {
        config.audio = std::make_unique<engine::TraceAudio>();
    } else {
        auto audio = std::make_unique<web::WebAudio>();
        game->audio = audio.get();
        config.audio = std::move(audio);
    }
    dayloop::Runtime::start(std::move(config));
    game->canvas.open("#game", width, height);
    game->pacer.setInterval(dayloop::Runtime::animationInterval());
    if (script)
        game->player = std::make_unique<web::ScriptPlayer>(std::move(parsed.commands), *game->trace);
    return handOut("");
}

// Plays on for at most `budget` frames or commands (see web::ScriptPlayer::State: 0 playing,
// 1 a shot is due, 2 done, 3 failed).
EMSCRIPTEN_KEEPALIVE int dayloop_advance(int budget)
{
    return int(game->player->advance(budget));
}

EMSCRIPTEN_KEEPALIVE const char* dayloop_shot_name()
{
    return handOut(game->player->shotName());
}
EMSCRIPTEN_KEEPALIVE const char* dayloop_failure()
{
    return handOut(game->player->failure());
}

// The trace written since the last call.
EMSCRIPTEN_KEEPALIVE const char* dayloop_trace()
{
    std::string text = game->traceText.str();
    game->traceText.str("");
    return handOut(std::move(text));
}

EMSCRIPTEN_KEEPALIVE int dayloop_pending()
{
    return int(game->pictures->pending());
}

EMSCRIPTEN_KEEPALIVE void dayloop_arrived(const char* name, int ok, const char* why)
{
    game->pictures->arrived(name, ok != 0, why);
}

// One turn of the page's animation loop at `now` seconds: the game's next frame when it is due.
EMSCRIPTEN_KEEPALIVE int dayloop_frame(double now)
{
    if (!dayloop::Runtime::running())
        return kEnded;
    // Held while its pictures come: the game's time stands still, and the beat starts afresh.
    if (game->pictures->pending() > 0)
        return kLoading;
    if (now < game->nextFrameAt)
        return kWaited;
    game->pacer.setInterval(dayloop::Runtime::animationInterval());
    dayloop::Runtime::step(game->pacer.interval());
    game->host->pump();
    game->nextFrameAt = now + game->pacer.delayAfterFrame(now);
    if (dayloop::Runtime::exitStatus()) {
        dayloop::Runtime::shutdown();
        return kEnded;
    }
    // A frame whose pictures are still coming is not shown: the canvas keeps the last one.
    if (game->pictures->pending() > 0)
        return kLoading;
    if (!dayloop::Runtime::inBackground())
        game->canvas.draw();
    return kDrawn;
}

// A script's shot: the running scene drawn on the canvas and read back. The page calls it once
// the shot's pictures have come; the pixels stay until the next shot.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* dayloop_shot()
{
    game->canvas.draw(true);
    game->shot = game->canvas.readFrame();
    return game->shot.pixels.data();
}
EMSCRIPTEN_KEEPALIVE int dayloop_shot_width()
{
    return game->shot.width;
}
EMSCRIPTEN_KEEPALIVE int dayloop_shot_height()
{
    return game->shot.height;
}

// For the page's speed figures: `frames` frames of the game stepped and drawn one after another,
// as fast as they go; milliseconds a frame.
EMSCRIPTEN_KEEPALIVE double dayloop_time_frames(int frames)
{
    const double began = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        headless::Driver::frame();
        game->canvas.draw();
    }
    game->canvas.finish();
    return (emscripten_get_now() - began) / std::max(frames, 1);
}

// The page's answers about the sounds it was asked to play.
EMSCRIPTEN_KEEPALIVE void dayloop_sound_ready(int id, double length, double now)
{
    if (game->audio)
        game->audio->soundReady(id, length, now);
}

EMSCRIPTEN_KEEPALIVE void dayloop_sound_dropped(int id)
{
    if (game->audio)
        game->audio->soundDropped(id);
}

// A pointer event in canvas pixels: 0 down, 1 move, 2 up, 3 cancel.
EMSCRIPTEN_KEEPALIVE void dayloop_touch(int kind, int finger, float x, float y)
{
    switch (kind) {
    case 0:
        dayloop::Runtime::touchBegin(finger, x, y);
        break;
    case 1:
        dayloop::Runtime::touchMove(finger, x, y);
        break;
    case 2:
        dayloop::Runtime::touchEnd(finger, x, y);
        break;
    default:
        dayloop::Runtime::touchCancel(x, y);
        break;
    }
}

// A key released: 0 back (Escape), 1 backspace.
EMSCRIPTEN_KEEPALIVE void dayloop_key(int which)
{
    dayloop::Runtime::key(which == 1 ? dayloop::HostKey::Backspace : dayloop::HostKey::Back);
}

EMSCRIPTEN_KEEPALIVE void dayloop_resize(int width, int height)
{
    dayloop::Runtime::resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void dayloop_visible(int visible)
{
    if (visible)
        dayloop::Runtime::enterForeground();
    else
        dayloop::Runtime::enterBackground();
}

// Text from the page's host layer (a banner's height, ...).
EMSCRIPTEN_KEEPALIVE void dayloop_host_in(const char* text)
{
    bridge::receiveFromHost(text);
}

// For tests of the page: the running screen's class, and where a node is in canvas pixels.
EMSCRIPTEN_KEEPALIVE const char* dayloop_scene()
{
    const engine::Scene* scene = engine::Director::instance().getRunningScene();
    return handOut(scene ? scene->className() : "");
}

EMSCRIPTEN_KEEPALIVE const char* dayloop_node_at(const char* path)
{
    const engine::Node* node = headless::Driver::find(path);
    if (!node)
        return handOut("");
    const engine::Vec2 window = engine::View::instance().toWindow(headless::Driver::centreOf(node));
    return handOut(std::to_string(window.x) + " " + std::to_string(window.y));
}

EMSCRIPTEN_KEEPALIVE const char* dayloop_design_at(float x, float y)
{
    const engine::Vec2 window = engine::View::instance().toWindow({x, y});
    return handOut(std::to_string(window.x) + " " + std::to_string(window.y));
}

// A sound played as the game plays its effects (for tests of the page's sound).
EMSCRIPTEN_KEEPALIVE void dayloop_play_sound(const char* path)
{
    engine::Audio::backend().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// The game's clock, in seconds: it stands still in the background and while pictures come.
EMSCRIPTEN_KEEPALIVE double dayloop_time()
{
    return headless::Driver::now();
}

} // extern "C"
