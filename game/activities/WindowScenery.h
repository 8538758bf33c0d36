#pragma once
// The window behind activities 2 and 3: two curtains swaying and two birds crossing it.

#include "engine/scene/Node.h"

#include <string>

class WindowScenery {
public:
    // Takes "curtain1", "curtain2", "bird1" and "bird2" from the root node (stand-ins where
    // missing) and loops their idle animations. The curtains' timelines are each activity's own.
    void setUp(engine::Node* root, const std::string& curtain1File, const std::string& curtain2File);
    // The birds cross for as long as the screen lives, the second half a lap behind.
    void startFlights() const;

private:
    engine::Node* bird1_ = nullptr;
    engine::Node* bird2_ = nullptr;
};
