#pragma once
// The message bridge between the library and the app's host layer (its Java side).
//
// Every message is a JSON object {"calling_method_name": NAME, "calling_method_params": PARAMS}
// with the parameters left out when there are none. Outgoing text is compact and ASCII only.
// Messages go to the JVM when the library was loaded by one, otherwise to the current
// engine::HostChannel (the built-in host layer of the runner and the desktop host). Incoming
// text, from the JVM's native entry or from bridge::receiveFromHost, is dispatched by
// NDKHelper::HandleMessage.
//
// Threads: none of its own. Everything runs on the caller's thread; the registry is not locked.

#include "engine/base/Value.h"
#include "engine/scene/Node.h"

#include <jansson.h>

#include <cstddef>
#include <string>
#include <vector>

// A member function of a node that takes a node and an opaque pointer.
using NDKSelector = void (engine::Node::*)(engine::Node*, void*);

// Turns a member function of a node class into an NDKSelector.
template <class T> NDKSelector ndkSelector(void (T::*function)(engine::Node*, void*))
{
    return static_cast<NDKSelector>(function);
}

// One registration: the target is a plain handle, not owned; its owner removes the record
// (by group) before the target goes away.
class NDKCallbackNode {
public:
    NDKCallbackNode(NDKSelector selector, std::string name, std::string group, engine::Node* target)
        : selector_(selector), name_(std::move(name)), group_(std::move(group)), target_(target)
    {
    }

    NDKSelector getSelector() const { return selector_; }
    engine::Node* getTarget() const { return target_; }
    const std::string& getName() const { return name_; }
    const std::string& getGroup() const { return group_; }

private:
    NDKSelector selector_;
    std::string name_;
    std::string group_;
    engine::Node* target_;
};

class NDKHelper {
public:
    // Appends a record to the process-wide registry.
    static void AddSelector(const std::string& group, const std::string& name, NDKSelector selector,
                            engine::Node* target);
    // Removes every record of `group` (the order of the others is not kept).
    static void RemoveSelectorsInGroup(const std::string& group);
    // Removes the records of `group` whose target is `target`, the same way.
    static void RemoveSelectorsOfTarget(const std::string& group, const engine::Node* target);
    // Moves the last record into `index` and drops the last place. `index` must be in range.
    static void RemoveAtIndex(std::size_t index);
    static const std::vector<NDKCallbackNode>& GetSelectors();

    // Dictionaries, arrays and strings become JSON (recursively); any other value, and any string
    // or key that is not valid UTF-8, is left out. Returns a new reference, or null.
    static json_t* GetJsonFromObject(const engine::Value& value);

    // Dispatch of an incoming message; either argument may be null. Borrowed references.
    static void HandleMessage(json_t* name, json_t* params);
};

// Sends a message to the host layer. An empty name sends nothing; a null `params` (or one that
// converts to nothing) sends the envelope without parameters. Undeliverable messages are dropped.
void SendMessageWithParams(const std::string& name, const engine::Value& params = {});
