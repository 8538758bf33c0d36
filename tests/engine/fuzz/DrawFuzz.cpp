// libFuzzer target for drawing. Each input builds a tree of up to 24 nodes, eight bytes a node
// (its parent, what it shows, its scale on each axis, turn, position, anchor, opacity and flags),
// from sprites of the shipped pictures (the 1280 by 1920 menu background among them) and plain
// nodes, moved, turned, mirrored and magnified up to a million times, and draws it into a small
// target, twice, through each offscreen renderer the build has: SDL's software renderer and, where
// OpenGL ES is built and a headless context can be had, the OpenGL ES one. Besides not crashing and
// asking for no more than the fuzz run allows at once:
//  - every error line is one line, at most one for each quad of the frame;
//  - the frame read back is the target's size, and the same list drawn again gives the same pixels.

#include "FuzzSupport.h"

#include "engine/render/Offscreen.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

fuzz::CheckingSink sink;
std::vector<std::unique_ptr<engine::Renderer>> renderers;
engine::Layer* layer = nullptr;

constexpr int kTargetWidth = 64, kTargetHeight = 96;
constexpr std::size_t kBytesANode = 8;
constexpr std::size_t kMaxNodes = 24;

constexpr const char* kPictures[] = {"mainMenu/bg.png", "mainMenu/girl.png", "particles/dot.png", "misc/black.png"};
// Mirrored, shrunk to nothing, and magnified to where one texel covers the whole target and more.
constexpr float kScales[] = {1, -1, 0.5f, -0.5f, 2, 4, -8, 30, 100, 3000, -3000, 1e5f, -1e5f, 0, 1e-3f, 1e6f};
constexpr float kTurns[] = {0, 90, 180, 270, -90, 45, 10, 30, 1, 89.9f, 359, 1e-3f};
constexpr engine::Vec2 kAnchors[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {-3, 7}};

struct Bytes {
    const std::uint8_t* at;
    std::uint8_t operator[](std::size_t i) const { return at[i]; }
};

engine::RefPtr<engine::Node> makeNode(Bytes b)
{
    const unsigned kind = b[1] % 6;
    engine::RefPtr<engine::Node> node;
    if (kind < std::size(kPictures))
        node = engine::Sprite::create(kPictures[kind]);
    else if (kind == 4)
        node = engine::Sprite::create(); // no picture
    else
        node = engine::Node::create();
    node->setScale(kScales[b[2] & 15], kScales[b[2] >> 4]);
    node->setRotation(b[3] < std::size(kTurns) ? kTurns[b[3]] : float(b[3]) * 360.0f / 256.0f);
    const auto coordinate = [](std::uint8_t v) { return v == 255 ? 1e5f : (float(v) - 128.0f) * 8.0f; };
    node->setPosition(coordinate(b[4]), coordinate(b[5]));
    node->setAnchorPoint(kAnchors[b[6] & 3]);
    node->setOpacity(int(b[6] & 0xF0) | 0x0F);
    const std::uint8_t flags = b[7];
    node->setVisible((flags & 1) == 0);
    if (flags & 2)
        node->setClipRect(engine::Rect{0, 0, 100, 100});
    if (flags & 4)
        node->setClipRect(engine::Rect{-1e6f, 500, 2e6f, 1e-3f});
    node->setLocalZOrder(int(flags >> 5) - 3);
    if (flags & 8)
        node->setGlobalZOrder(float(flags >> 4));
    return node;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    layer = fuzz::startEngine(sink, ASSET_DIR);
    for (const engine::RendererKind kind : {engine::RendererKind::Sdl, engine::RendererKind::Gles})
        if (auto renderer = engine::offscreenRenderer(kind, kTargetWidth, kTargetHeight))
            renderers.push_back(std::move(renderer));
        else
            std::fprintf(stderr, "draw_fuzz: no %s renderer here; drawing without it\n",
                         kind == engine::RendererKind::Sdl ? "SDL" : "OpenGL ES");
    if (renderers.empty())
        fuzz::broken("an offscreen renderer can be made", sink.lastError);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<engine::Node*> nodes;
    for (std::size_t at = 0; at + kBytesANode <= size && nodes.size() < kMaxNodes; at += kBytesANode) {
        const Bytes b{data + at};
        engine::Node* parent = b[0] % (nodes.size() + 1) == 0 ? layer : nodes[b[0] % (nodes.size() + 1) - 1];
        engine::RefPtr<engine::Node> node = makeNode(b);
        parent->addChild(node.get());
        nodes.push_back(node.get()); // held by its parent
    }

    engine::DrawList list;
    list.build(engine::Director::instance().getRunningScene());
    for (const auto& renderer : renderers) {
        sink.clear();
        renderer->draw(list);
        const engine::RgbaImage first = renderer->readFrame();
        renderer->draw(list);
        const engine::RgbaImage again = renderer->readFrame();
        if (std::size_t(sink.errors) > 2 * list.quads().size())
            fuzz::broken("a frame gives at most one error line for each quad", sink.lastError);
        if (first.width != kTargetWidth || first.height != kTargetHeight ||
            first.pixels.size() != std::size_t(kTargetWidth) * kTargetHeight * 4)
            fuzz::broken("the frame read back is the target's size");
        if (again.pixels != first.pixels)
            fuzz::broken("the same list drawn again gives the same pixels");
    }
    layer->removeAllChildren();
    return 0;
}
