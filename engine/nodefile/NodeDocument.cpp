/*
 * Turns the text of a node file into a NodeDocument: a tree of NodeDefs plus the timeline data
 * that refers to its nodes by name. A fresh DocumentParser handles each call. It checks the
 * format, reads the tree recursively, then the animations and tracks, and finally measures depth
 * and node count, which an including document reuses without walking this tree again. File nodes
 * get their document from the caller's loader, and levels are counted across files. The result
 * holds copies and no JSON values; the first error throws json::DataError, and no partial document
 * is returned.
 */
#include "engine/nodefile/NodeDocument.h"

#include "engine/actions/Action.h"
#include "engine/json/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace timeline {

// Maps progress t, meant to run from 0 to 1, to eased progress; t is not clamped here. At 0.5, In
// gives 0.125 and Out gives 0.875, while Step stays at 0 even for t = 1.
float applyEase(Ease ease, float t)
{
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::Step:
        return 0;
    case Ease::In:
        return t * t * t;
    case Ease::Out: {
        const float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOut:
        return EaseCubicInOut::ease(t);
    }
    return t;
}

// Searches linearly by exact name and returns null when nothing matches. The pointer leads into
// the animations vector, so adding an animation may invalidate it.
const Animation* TimelineData::find(const std::string& name) const
{
    for (const Animation& animation : animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

} // namespace timeline

namespace {

using json::ObjectReader;
using json::Path;

// Frames beyond this are certainly a typo (over three days at 60 fps).
constexpr double kMaxFrame = 1e7;
// Coordinates beyond this are a typo too, and would break the transform maths.
constexpr double kMaxCoordinate = 1e6;

class DocumentParser {
public:
    DocumentParser(const std::string& file, const NestedDocumentLoader& loadNested, std::size_t levelsAbove)
        : file_(file), loadNested_(loadNested), levelsAbove_(levelsAbove)
    {
    }

    std::shared_ptr<const NodeDocument> parse(const std::string& text)
    {
        // Has to live until the end of the function, because the readers below point into it.
        const json::JsonPtr json = json::parseJsonAsset(text, file_);
        const Path top("");
        ObjectReader document(json->root(), top, file_);

        // A file that names no format is read as the one format known here.
        const std::string format = document.string("format", "dayloop-node/1");
        if (format != "dayloop-node/1")
            document.fail("format", "unknown format \"" + format + "\", expected \"dayloop-node/1\"");

        auto result = std::make_shared<NodeDocument>();
        result->file = file_;
        timeline::TimelineData& data = result->timeline;
        data.file = file_;
        data.fps = static_cast<float>(document.numberIn("fps", 60, 1, 1000));

        if (!document.has("root"))
            document.failHere("\"root\" is missing");
        // levelsAbove_ is 0 for the outermost file, whose root is then level 1.
        result->root = readNode(document.get("root"), top.member("root"), levelsAbove_ + 1);
        data.rootName = result->root.name;

        readAnimations(document, top, data);
        readTracks(document, top, data);

        // Both figures are counted from this file's own root, without levelsAbove_, so they hold
        // wherever the document is included.
        result->depth = depthOf(result->root);
        result->nodeCount = nodesMadeBy(result->root);
        if (result->nodeCount > kMaxNodesPerFile)
            document.fail("root", "makes more than " + std::to_string(kMaxNodesPerFile) +
                                      " nodes with the files it includes; refused");
        return result;
    }

private:
    // A nested file's root takes the place of the node that includes it, so such a node starts at
    // the nested depth, not one more. With a nested depth of 3 and one childless child of its own,
    // it gives max(3, 1 + 1) = 3. The recursion is bounded because readNode has already refused a
    // tree that is too deep.
    static std::size_t depthOf(const NodeDef& def)
    {
        std::size_t depth = def.nested ? def.nested->depth : 1;
        for (const NodeDef& child : def.children)
            depth = std::max(depth, 1 + depthOf(child));
        return depth;
    }

    // At the node itself, or at one of its members.
    [[noreturn]] static void refuseTooDeep(const ObjectReader& node, const char* member)
    {
        const std::string why =
            "nodes nested more than " + std::to_string(kMaxTreeDepth) + " deep, the files around it counted; refused";
        if (member)
            node.fail(member, why);
        node.failHere(why);
    }

    // Counted up to one past the limit, so that no sum can overflow.
    static std::size_t nodesMadeBy(const NodeDef& def)
    {
        // A file counts each time it is included: a root whose three children each include a
        // 100-node file makes 301 nodes.
        std::size_t count = def.nested ? def.nested->nodeCount : 1;
        for (const NodeDef& child : def.children) {
            count += nodesMadeBy(child);
            // Stopping here keeps the sum small however many children follow; parse needs to know
            // just that the limit was passed.
            if (count > kMaxNodesPerFile)
                return kMaxNodesPerFile + 1;
        }
        return std::min(count, kMaxNodesPerFile + 1);
    }

    // [x, y, w, h]: a rectangle of the parent's space, of no negative size.
    static Rect readClip(const ObjectReader& node)
    {
        const json::JsonValue* clip = node.array("clip");
        if (!clip || clip->size() != 4)
            node.fail("clip", "expected [x, y, width, height]");
        double parts[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const json::JsonValue& part = (*clip)[i];
            // Written as a negated <= so that NaN is refused as well.
            if (!part.isNumber() || !(std::abs(part.number()) <= kMaxCoordinate))
                node.fail("clip", "expected [x, y, width, height] of numbers within the coordinate range");
            parts[i] = part.number();
        }
        if (parts[2] < 0 || parts[3] < 0)
            node.fail("clip", "width and height must not be negative");
        return {float(parts[0]), float(parts[1]), float(parts[2]), float(parts[3])};
    }

    static NodeDef::Type nodeType(const ObjectReader& node)
    {
        // A node without a type is a plain one, and names must match exactly, case included. fail
        // does not return, so the function needs no value after the loop.
        const std::string type = node.string("type", "node");
        static constexpr std::pair<const char*, NodeDef::Type> kTypes[] = {
            {"node", NodeDef::Type::Node}, {"sprite", NodeDef::Type::Sprite},
            {"bone", NodeDef::Type::Bone}, {"particle", NodeDef::Type::Particle},
            {"file", NodeDef::Type::File},
        };
        for (const auto& [name, value] : kTypes)
            if (type == name)
                return value;
        node.fail("type", "unknown type \"" + type + "\"");
    }

    // `level`: the node's level in the whole tree, the files around this one counted (the root
    // of the outermost file is 1).
    NodeDef readNode(const json::JsonValue* value, const Path& path, std::size_t level)
    {
        ObjectReader node(value, path, file_);
        // Checked before any member is read, so the recursion through children stops at
        // kMaxTreeDepth.
        if (level > kMaxTreeDepth)
            refuseTooDeep(node, nullptr);
        NodeDef def;
        def.type = nodeType(node);

        // Records what the file states, as opposed to what the defaults below fill in. "visible":
        // true and no "visible" at all both give def.visible = true, but only the first sets
        // kVisible.
        auto given = [&](const char* key, NodeDef::Given flag) {
            if (node.has(key))
                def.given |= flag;
        };
        given("name", NodeDef::kName);
        given("position", NodeDef::kPosition);
        given("anchor", NodeDef::kAnchor);
        given("size", NodeDef::kSize);
        given("scale", NodeDef::kScale);
        given("rotation", NodeDef::kRotation);
        given("opacity", NodeDef::kOpacity);
        given("visible", NodeDef::kVisible);
        given("z", NodeDef::kZ);
        given("globalZ", NodeDef::kGlobalZ);
        given("color", NodeDef::kColor);
        given("clip", NodeDef::kClip);

        // Nodes and bones are anchored at (0, 0) by default; sprites, particles and files at (0.5,
        // 0.5).
        const bool plain = def.type == NodeDef::Type::Node || def.type == NodeDef::Type::Bone;
        def.name = node.string("name");
        def.position = node.vec2("position", {}, kMaxCoordinate);
        def.anchor = node.vec2("anchor", plain ? Vec2{0, 0} : Vec2{0.5f, 0.5f}, kMaxCoordinate);
        const Vec2 size = node.vec2("size", {}, kMaxCoordinate);
        if (size.x < 0 || size.y < 0)
            node.fail("size", "must not be negative");
        def.size = {size.x, size.y};
        def.scale = node.scale("scale", {1, 1}, kMaxCoordinate);
        def.rotation = static_cast<float>(node.numberIn("rotation", 0, -kMaxCoordinate, kMaxCoordinate));
        // Rounded after the range check, so 127.5 gives 128 and the result stays within 0..255.
        def.opacity = static_cast<int>(std::lround(node.numberIn("opacity", 255, 0, 255)));
        def.visible = node.boolean("visible", true);
        def.z = node.integer("z", 0);
        def.globalZ = static_cast<float>(node.numberIn("globalZ", 0, -kMaxCoordinate, kMaxCoordinate));
        def.color = node.color3("color", {});
        if (def.given & NodeDef::kClip)
            def.clip = readClip(node);

        switch (def.type) {
        case NodeDef::Type::Sprite:
            def.resource = node.requiredString("picture");
            break;
        case NodeDef::Type::Particle:
            def.resource = node.requiredString("particle");
            break;
        case NodeDef::Type::File:
            // The loader is given level - 1, since the nested root takes this node's own level: a
            // file node at level 5 passes 4, and a parser started with that reads its root at 4 +
            // 1. The result is used at once, so the loader must return a document, not null.
            def.resource = node.requiredString("file");
            // The nested root is this very node; a nested file read before may lie too deep here.
            def.nested = loadNested_(def.resource, path.member("file").str(), level - 1);
            // A file node at level 5 with a nested depth of 3 reaches down to level 4 + 3 = 7.
            if (level - 1 + def.nested->depth > kMaxTreeDepth)
                refuseTooDeep(node, "file");
            break;
        case NodeDef::Type::Node:
        case NodeDef::Type::Bone:
            break;
        }

        if (const json::JsonValue* children = node.array("children")) {
            // Needs a name of its own: the paths made by index point back to it while the whole
            // subtree is read.
            const Path childrenPath = path.member("children");
            def.children.reserve(children->size());
            for (std::size_t i = 0; i < children->size(); ++i)
                def.children.push_back(
                    readNode(&(*children)[i], childrenPath.index(static_cast<int>(i)), level + 1));
        }
        return def;
    }

    void readAnimations(const ObjectReader& document, const Path& top, timeline::TimelineData& data) const
    {
        const json::JsonValue* animations = document.array("animations");
        if (!animations)
            return;
        const Path listPath = top.member("animations");
        for (std::size_t i = 0; i < animations->size(); ++i) {
            const Path at = listPath.index(static_cast<int>(i));
            ObjectReader entry(&(*animations)[i], at, file_);
            timeline::Animation animation;
            animation.name = entry.requiredString("name");
            // Runs before this animation is added, so a hit can only be an earlier one of the same
            // name.
            if (data.find(animation.name))
                entry.fail("name", "animation \"" + animation.name + "\" is named twice");
            if (!entry.has("start") || !entry.has("end"))
                entry.failHere("\"start\" and \"end\" are required");
            // Whole frames up to kMaxFrame survive the cast to float exactly, as 1e7 lies below
            // 2^24 = 16777216.
            animation.start = static_cast<float>(entry.numberIn("start", 0, 0, kMaxFrame));
            animation.end = static_cast<float>(entry.numberIn("end", 0, 0, kMaxFrame));
            if (animation.end < animation.start)
                entry.fail("end", "ends before its start");
            data.lastFrame = std::max(data.lastFrame, animation.end);
            data.animations.push_back(std::move(animation));
        }
    }

    static timeline::Property property(const ObjectReader& track)
    {
        using timeline::Property;
        if (!track.has("property"))
            track.failHere("\"property\" is missing");
        const std::string name = track.string("property");
        static constexpr std::pair<const char*, Property> kProperties[] = {
            {"position", Property::Position}, {"scale", Property::Scale},
            {"rotation", Property::Rotation}, {"opacity", Property::Opacity},
            {"visible", Property::Visible},   {"picture", Property::Picture},
        };
        for (const auto& [text, value] : kProperties)
            if (name == text)
                return value;
        track.fail("property", "unknown property \"" + name + "\"");
    }

    static timeline::Ease ease(const ObjectReader& key)
    {
        using timeline::Ease;
        const std::string name = key.string("ease", "linear");
        static constexpr std::pair<const char*, Ease> kEases[] = {
            {"linear", Ease::Linear}, {"step", Ease::Step},   {"in", Ease::In},
            {"out", Ease::Out},       {"inOut", Ease::InOut},
        };
        for (const auto& [text, value] : kEases)
            if (name == text)
                return value;
        key.fail("ease", "unknown ease \"" + name + "\"");
    }

    timeline::Key readKey(const ObjectReader& key, timeline::Property prop, timeline::TimelineData& data)
    {
        using timeline::Property;
        // Both members must be present, so the fallbacks given for them below are never used.
        if (!key.has("frame"))
            key.failHere("\"frame\" is missing");
        if (!key.has("value"))
            key.failHere("\"value\" is missing");
        timeline::Key out;
        out.frame = static_cast<float>(key.numberIn("frame", 0, 0, kMaxFrame));
        out.ease = ease(key);
        switch (prop) {
        case Property::Position:
        case Property::Scale: {
            // A scale key may be a single number, as on a node: 2 gives x = 2 and y = 2. The other
            // properties do not set y.
            const Vec2 v = prop == Property::Position ? key.vec2("value", {}, kMaxCoordinate)
                                                      : key.scale("value", {}, kMaxCoordinate);
            out.x = v.x;
            out.y = v.y;
            break;
        }
        case Property::Rotation:
            out.x = static_cast<float>(key.numberIn("value", 0, -kMaxCoordinate, kMaxCoordinate));
            break;
        case Property::Opacity:
            out.x = static_cast<float>(key.numberIn("value", 0, 0, 255));
            break;
        case Property::Visible:
            out.x = key.boolean("value", true) ? 1.0f : 0.0f;
            break;
        case Property::Picture: {
            const std::string picture = key.requiredString("value");
            // Each picture name is stored once and keys hold its index: a.png, b.png, a.png give
            // 0, 1, 0. The tracks of a document share the list, so names may be appended but not
            // reordered.
            auto found = std::find(data.pictures.begin(), data.pictures.end(), picture);
            // insert returns a fresh iterator, which is needed because growing the vector may
            // invalidate the old one.
            if (found == data.pictures.end())
                found = data.pictures.insert(data.pictures.end(), picture);
            out.picture = static_cast<std::uint32_t>(std::distance(data.pictures.begin(), found));
            break;
        }
        }
        return out;
    }

    void readTracks(const ObjectReader& document, const Path& top, timeline::TimelineData& data)
    {
        const json::JsonValue* tracks = document.array("tracks");
        if (!tracks)
            return;
        const Path listPath = top.member("tracks");
        data.tracks.reserve(tracks->size());
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const Path at = listPath.index(static_cast<int>(i));
            ObjectReader entry(&(*tracks)[i], at, file_);
            timeline::Track track;
            track.node = entry.requiredString("node");
            track.property = property(entry);
            // A track without "keys", or with an empty list, is still kept.
            if (const json::JsonValue* keys = entry.array("keys")) {
                const Path keysPath = at.member("keys");
                track.keys.reserve(keys->size());
                for (std::size_t k = 0; k < keys->size(); ++k) {
                    const Path keyPath = keysPath.index(static_cast<int>(k));
                    track.keys.push_back(
                        readKey(ObjectReader(&(*keys)[k], keyPath, file_), track.property, data));
                }
            }
            // Tools write keys in order; sorting (stable: same-frame keys keep file order) is the rare case.
            auto byFrame = [](const timeline::Key& a, const timeline::Key& b) { return a.frame < b.frame; };
            if (!std::is_sorted(track.keys.begin(), track.keys.end(), byFrame))
                std::stable_sort(track.keys.begin(), track.keys.end(), byFrame);
            if (!track.keys.empty())
                data.lastFrame = std::max(data.lastFrame, track.keys.back().frame);
            // Has to come before the next line: the size equals this track's index only until the
            // push, and the move may empty track.node. If tracks 0 and 2 both name "hero", its
            // list is 0, 2.
            data.tracksByNode[track.node].push_back(static_cast<std::uint32_t>(data.tracks.size()));
            data.tracks.push_back(std::move(track));
        }
    }

    const std::string& file_;
    const NestedDocumentLoader& loadNested_;
    std::size_t levelsAbove_;
};

} // namespace

// The parser refers to file and loadNested without copying them, which is enough because it lasts
// just for this call. A DataError passes through to the caller.
std::shared_ptr<const NodeDocument> parseNodeDocument(const std::string& text, const std::string& file,
                                                      const NestedDocumentLoader& loadNested, std::size_t levelsAbove)
{
    return DocumentParser(file, loadNested, levelsAbove).parse(text);
}

} // namespace engine
