#pragma once
// What a frame shows, as a flat list of textured or plain quads in design points, in the order
// they are drawn (global z first, then scene-graph order). Building it needs no display; a
// renderer turns it into pixels.

#include "engine/base/Geometry.h"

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
    void clear() { quads_.clear(); }
    void add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    std::vector<DrawQuad>& quads() { return quads_; }

    // Walks `root` in draw order, skipping hidden subtrees, and collects every node's content.
    // A `fade` of 0..1 adds a black quad over everything (the scene transition) that covers
    // `area` from the origin.
    void build(const Node* root, float fade = 0, Size area = {640, 960});

private:
    std::vector<DrawQuad> quads_;
};

} // namespace engine
