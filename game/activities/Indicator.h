#pragma once
// The hint hand of an activity: a nested node file whose animations ("indi0", "ani3", ...) each
// point at one step's target. A hint loops until the step is taken up or done.

#include "engine/nodefile/Timeline.h"
#include "engine/scene/Node.h"

#include <string>

class Indicator {
public:
    // Takes `child` of `parent` (a stand-in where missing) and runs `file`'s timeline on it.
    void setUp(engine::Node* parent, const std::string& child, const std::string& file);

    engine::Node* node() const { return node_; }
    engine::Timeline* timeline() const { return timeline_; }

    void hint(const char* animation) const;
    // Back to the rest pose and held there: nothing points while the child holds an item.
    void freeze() const;

private:
    engine::Node* node_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
};
