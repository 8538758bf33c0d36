#pragma once
// The window (frame) in pixels and the design area it shows. Exact fit: the design area is
// stretched over the whole frame with independent horizontal and vertical factors.

#include "engine/base/Geometry.h"

#include <string>

namespace engine {

class View {
public:
    static View& instance();

    bool exists() const { return exists_; }
    void create(std::string name, Size frameSize);
    const std::string& name() const { return name_; }

    void setFrameSize(Size frame) { frame_ = frame; }
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return design_; }

    float getScaleX() const { return frame_.width / design_.width; }
    float getScaleY() const { return frame_.height / design_.height; }

    // Window pixels (origin top left) to design points (origin bottom left), and back.
    Vec2 toDesign(Vec2 windowPixel) const;
    Vec2 toWindow(Vec2 designPoint) const;

    void reset();

private:
    bool exists_ = false;
    std::string name_;
    Size frame_{640, 960};
    Size design_{640, 960};
};

} // namespace engine
