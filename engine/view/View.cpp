/*
 * Converts points between window pixels and design points, working the factors out from the two
 * sizes on each call.
 */
#include "engine/view/View.h"

namespace engine {

View& View::instance()
{
    static View view;
    return view;
}

void View::create(std::string name, Size frameSize)
{
    exists_ = true;
    name_ = std::move(name);
    frame_ = frameSize;
}

void View::setDesignResolutionSize(float width, float height)
{
    // Zero or negative sizes are ignored, since getScaleX() and getScaleY() divide by these
    // values.
    if (width > 0 && height > 0)
        design_ = {width, height};
}

Vec2 View::toDesign(Vec2 p) const { return {p.x / getScaleX(), (frame_.height - p.y) / getScaleY()}; }

Vec2 View::toWindow(Vec2 p) const { return {p.x * getScaleX(), frame_.height - p.y * getScaleY()}; }

void View::reset() { *this = View(); }

} // namespace engine
