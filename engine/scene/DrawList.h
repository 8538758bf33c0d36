#pragma once
// What a frame shows, as a flat list of textured or plain quads in design points, in the order
// they are drawn (global z first, then scene-graph order). Building it needs no display; a
// renderer turns it into pixels.

#include "engine/base/Geometry.h"

#include <new>
#include <span>
#include <vector>

namespace engine {

class Node;
class Texture;

struct DrawQuad {
    Texture* texture = nullptr; // nullptr: a plain coloured quad
    // Corners in design points: bottom-left, bottom-right, top-right, top-left of the picture.
    Vec2 corners[4];
    // Texture coordinates of the same corners (0..1, v down the picture).
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Color4 color;        // tint and opacity (straight alpha)
    bool additive = false;
    float globalZ = 0;
    // Drawn only inside `clip` (design points, world space) when `clipped`.
    bool clipped = false;
    Rect clip;
};

class DrawList {
public:
    void clear() { count_ = 0; }
    void add(const DrawQuad& quad) { next() = quad; }
    // A new quad at the end, every field at its default, to be filled in where it lies (a sprite
    // adds one every frame: no copy).
    DrawQuad& next()
    {
        // The slots are kept from frame to frame; growing is rare and kept out of the way.
        if (count_ == room_) [[unlikely]]
            grow();
        return *new (slots_.data() + count_++) DrawQuad; // not value-initialised: no zeroing first
    }
    std::span<const DrawQuad> quads() const { return {slots_.data(), count_}; }
    std::span<DrawQuad> quads() { return {slots_.data(), count_}; }

    // Builds the list anew: walks `root` in draw order, skipping hidden subtrees, and collects
    // every node's content.
    // A `fade` of 0..1 adds a black quad over everything (the scene transition) that covers
    // `area` from the origin.
    void build(const Node* root, float fade = 0, Size area = {640, 960});

private:
    void grow();

    std::vector<DrawQuad> slots_;
    std::size_t count_ = 0; // quads in this frame's list
    std::size_t room_ = 0;  // slots_.size(), kept apart to spare a division by the quad's size
};

} // namespace engine
