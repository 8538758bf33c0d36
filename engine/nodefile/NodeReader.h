#pragma once
// Loading node files (`*.csb`, our JSON format, see assets/FORMAT.md) into node trees and
// timelines.
//
// Ownership: the caller owns what it gets (RefPtr); the reader keeps only parsed documents, cached
// per full path for the life of the process or until clearCache(), so loading a file again only
// looks it up and skips the parser.
//
// Errors. A file that is missing is reported through Files (log::missing). A file that is damaged
// (not JSON, a member of the wrong type or out of range, an unknown "type", a sprite without a
// picture, a track of an unknown property, a nested file that is missing, damaged or includes
// itself) gives one log::error line "FILE: PLACE: REASON", where PLACE is a JSON path such as
// "root.children[2].position" or the parser's line and column; a damaged nested file names itself
// and where it was included from. The whole file is then rejected: a half-read tree would hide the
// fault. Failures are not cached, so each attempt reports again.
// Assets that a good file refers to are not its fault and do not reject it: a picture that cannot
// be found leaves an empty sprite, a particle file that cannot be loaded an inactive effect; their
// own loaders report them.

#include "engine/nodefile/Timeline.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace engine {

struct NodeDocument;

class NodeReader {
public:
    // The node tree of `file`, its root marked as a file root; nullptr when the file is missing or
    // damaged.
    static RefPtr<Node> createNode(const std::string& file);

    // The timeline of `file`, to be run on the node made from it (node->runAction(timeline)).
    // Never nullptr: a file that is missing or damaged (reported as above) gives an empty timeline,
    // on which every play reports the missing animation, so callers need no check.
    static RefPtr<Timeline> createTimeline(const std::string& file);

    // The checked document of `file` (from the cache or read now), or nullptr after reporting.
    static std::shared_ptr<const NodeDocument> document(const std::string& file);

    static void clearCache();
    static std::size_t cachedDocuments();
};

} // namespace engine
