#pragma once
// A node file as read from disk and checked once: its node tree as definitions and its timeline as
// plain data. Documents are immutable and shared: NodeReader caches one per file, node trees are
// made from its definitions, and every Timeline of the file shares its timeline data.

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct NodeDocument;

struct NodeDef {
    enum class Type : std::uint8_t { Node, Sprite, Bone, Particle, File };
    // Which members the file gave; a nested file's root keeps its own values for the others.
    enum Given : std::uint16_t {
        kName = 1 << 0,
        kPosition = 1 << 1,
        kAnchor = 1 << 2,
        kSize = 1 << 3,
        kScale = 1 << 4,
        kRotation = 1 << 5,
        kOpacity = 1 << 6,
        kVisible = 1 << 7,
        kZ = 1 << 8,
        kGlobalZ = 1 << 9,
        kColor = 1 << 10,
        kClip = 1 << 11,
    };

    Type type = Type::Node;
    std::uint16_t given = 0;
    std::string name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    Vec2 scale{1, 1};
    float rotation = 0;
    int opacity = 255;
    bool visible = true;
    int z = 0;
    float globalZ = 0;
    Color3 color;
    Rect clip; // kClip: what of the node and its subtree is drawn, in the parent's space
    // The picture (sprite), the particle file (particle) or the nested node file (file).
    std::string resource;
    std::shared_ptr<const NodeDocument> nested; // file: the nested document, loaded with this one
    std::vector<NodeDef> children;
};

namespace timeline {

enum class Property : std::uint8_t { Position, Scale, Rotation, Opacity, Visible, Picture };
enum class Ease : std::uint8_t { Linear, Step, In, Out, InOut };

// Eases progress 0..1 over the stretch from one key to the next.
float applyEase(Ease ease, float t);

struct Key {
    float frame = 0;
    Ease ease = Ease::Linear; // for the stretch from this key to the next
    // position, scale: (x, y); rotation, opacity: x; visible: x != 0; picture: index into pictures.
    float x = 0, y = 0;
    std::uint32_t picture = 0;
};

struct Track {
    std::string node;
    Property property = Property::Position;
    std::vector<Key> keys; // ordered by frame; keys on the same frame keep their file order
};

struct Animation {
    std::string name;
    float start = 0, end = 0; // frames, both inclusive
};

struct TimelineData {
    std::string file;     // as the code named it, for messages
    std::string rootName; // the file's root node name: the node a timeline runs on answers to it
    float fps = 60;
    float lastFrame = 0; // the last frame of any animation or key: the end of the whole timeline
    std::vector<Animation> animations;
    std::vector<Track> tracks;
    std::vector<std::string> pictures;
    // Track indexes by node name.
    std::unordered_map<std::string, std::vector<std::uint32_t>> tracksByNode;

    const Animation* find(const std::string& name) const;
};

} // namespace timeline

struct NodeDocument {
    std::string file; // as the code named it
    NodeDef root;
    timeline::TimelineData timeline;
    std::size_t nodeCount = 0; // the nodes a tree of it makes, those of its nested files included
    std::size_t depth = 0;     // the levels of that tree, its root being one
};

// The most nodes one node file may make with the files it includes: far above any screen's, low
// enough that files including each other twice over cannot make millions.
constexpr std::size_t kMaxNodesPerFile = 20000;
// The deepest a tree of nodes may go, the levels of the files around a nested one counted: the
// shipped screens go 7 deep. Reading, making and drawing a tree each take a level of the stack
// per level of nodes (a phone's worker thread may have a megabyte of it), and a chain of files
// each including the next is read while the chain is open.
constexpr std::size_t kMaxTreeDepth = 128;

// Hands over the checked document of a nested file named at `place` (a JSON path) of the file
// being read, its root `levelsAbove` levels down the tree; throws json::DataError when it cannot.
using NestedDocumentLoader = std::function<std::shared_ptr<const NodeDocument>(
    const std::string& file, const std::string& place, std::size_t levelsAbove)>;

// Reads and checks the text of the node file `file`, whose root lies `levelsAbove` levels down the
// tree of the files that include it; throws json::DataError on the first fault.
std::shared_ptr<const NodeDocument> parseNodeDocument(const std::string& text, const std::string& file,
                                                      const NestedDocumentLoader& loadNested,
                                                      std::size_t levelsAbove = 0);

} // namespace engine
