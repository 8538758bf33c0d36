#pragma once
// What a frame shows, as a flat list of textured or plain quads in design points, in the order
// they are drawn (global z first, then scene-graph order). Building it needs no display; a
// renderer turns it into pixels, reading each quad through at() (QuadReading.h).
//
// Each quad is written once, where it lies in the list, as a compact record of what every quad
// needs; what only some need (picture coordinates other than the whole picture, additive
// blending, a clip) is kept beside, in an entry the quad names.

#include "engine/base/Geometry.h"

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Node;
class Texture;

// What only some quads need (particles that add their light, pictures seen through a window).
struct QuadExtras {
    // Texture coordinates of the corners (0..1, v down the picture).
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    bool additive = false; // its colour adds to what lies under it
    // Drawn only inside `clip` (design points, world space) when `clipped`.
    bool clipped = false;
    Rect clip{};
    constexpr bool operator==(const QuadExtras&) const = default;
};

// One quad of a frame: 64 bytes (60 where a pointer is 4 bytes, as in the browser's wasm32).
struct DrawQuad {
    static constexpr std::uint32_t kPlain = ~std::uint32_t(0);

    Texture* texture = nullptr; // nullptr: a plain coloured quad
    // Corners in design points: bottom-left, bottom-right, top-right, top-left of the picture.
    Vec2 corners[4];
    Color4 color; // tint and opacity (straight alpha)
    float globalZ = 0;
    // Its entry among the list's extras; kPlain: the whole picture, blended, not clipped.
    std::uint32_t extras = kPlain;
};
static_assert(sizeof(DrawQuad) <= 64, "a quad fits one line of memory");

// A quad of a list as renderers read it: the quad and what the list keeps beside it for it.
struct ListQuad {
    const DrawQuad& quad;
    const QuadExtras& extras;
};

class DrawList {
public:
    void clear();

    // For a node's draw(): a new quad at the end, at the depth and inside the clip of the node
    // being drawn, with no picture, in white, to be filled in where it lies. `additive`: its
    // colour adds to what lies under it.
    DrawQuad& next(bool additive = false)
    {
        const std::uint32_t extras = additive ? additiveExtras() : drawing_.extras;
        DrawQuad& quad = place(drawing_.globalZ, extras);
        quad.texture = nullptr;
        quad.color = {};
        return quad;
    }
    // For a list made by hand (the transition's black, tests): `quad` as it is, with `extras`.
    void add(const DrawQuad& quad, const QuadExtras& extras = {});

    std::span<const DrawQuad> quads() const { return {slots_.data(), count_}; }
    std::size_t size() const { return count_; }
    // The quad at `i` with its extras.
    ListQuad at(std::size_t i) const { return {slots_[i], extras(slots_[i])}; }
    const QuadExtras& extras(const DrawQuad& quad) const
    {
        static constexpr QuadExtras kPlainExtras;
        if (quad.extras == DrawQuad::kPlain)
            return kPlainExtras;
        assert(quad.extras < extras_.size());
        return extras_[quad.extras];
    }

    // Builds the list anew: walks `root` in draw order, skipping hidden subtrees, and collects
    // every node's content.
    // A `fade` of 0..1 adds a black quad over everything (the scene transition) that covers
    // `area` from the origin.
    void build(const Node* root, float fade = 0, Size area = {640, 960});

private:
    struct Walk;

    // A new quad at the end at `globalZ`, with `extras`; the rest is left as the slot's last use
    // left it, for the caller to write (a sprite drawn by the walk writes all).
    DrawQuad& place(float globalZ, std::uint32_t extras)
    {
        // The slots are kept from frame to frame; growing is rare and kept out of the way.
        if (count_ == room_) [[unlikely]]
            grow(count_ + 1);
        DrawQuad& quad = slots_[count_++];
        quad.globalZ = globalZ;
        quad.extras = extras;
        return quad;
    }
    void grow(std::size_t atLeast);
    // Room for `count` more quads past the list's end, for a walk that writes them in a row (each
    // whole) and then says where they end.
    DrawQuad* room(std::size_t count)
    {
        if (room_ - count_ < count) [[unlikely]]
            grow(count_ + count);
        return slots_.data() + count_;
    }
    void endAt(const DrawQuad* end) { count_ = static_cast<std::size_t>(end - slots_.data()); }
    std::uint32_t keep(const QuadExtras& extras);
    std::uint32_t additiveExtras();

    std::vector<DrawQuad> slots_;
    std::size_t count_ = 0; // quads in this frame's list
    std::size_t room_ = 0;  // slots_.size(), kept apart to spare a division by the quad's size
    std::vector<QuadExtras> extras_;
    // The node being drawn: the depth and the clip's entry (or kPlain) next() gives each quad.
    struct Drawing {
        float globalZ = 0;
        std::uint32_t extras = DrawQuad::kPlain;
        // The entry of its additive quads, once made, and the clip's entry it was made with.
        std::uint32_t additive = DrawQuad::kPlain;
        std::uint32_t additiveWith = DrawQuad::kPlain;
    } drawing_;
};

} // namespace engine
