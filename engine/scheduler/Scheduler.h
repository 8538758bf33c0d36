#pragma once
// Named repeating timers on a target node. A timer scheduled with interval i fires each time i
// seconds have passed since it was scheduled (catching up if a frame is long); timers added
// during a frame start counting in the next one. A timer keeps its target alive.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    // Replaces a timer of the same key on the same target.
    void schedule(Node* target, const std::string& key, float interval, std::function<void(float)> callback);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void update(double dt);
    void clear();

private:
    struct Timer {
        RefPtr<Node> target;
        std::string key;
        double interval;
        double elapsed = 0;
        std::function<void(float)> callback;
        bool cancelled = false;
        bool fresh = true; // added during this frame
    };
    void sweep();

    std::vector<std::shared_ptr<Timer>> timers_;
    bool updating_ = false;
};

} // namespace engine
