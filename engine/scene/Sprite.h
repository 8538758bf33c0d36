#pragma once
// A node that shows a picture. Its content size is the picture's size unless set otherwise (the
// picture is then stretched). A picture that cannot be found leaves an empty sprite of size 0:
// the game carries on, and the miss is reported.

#include "engine/base/Lanes.h"
#include "engine/files/TextureCache.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// Final: the draw walk knows a sprite by isSprite() and makes its quad inline, through this class's
// own draw().
class Sprite final : public Node {
public:
    static RefPtr<Sprite> create(const std::string& picture);
    static RefPtr<Sprite> create(); // no picture
    Sprite();
    const char* className() const override { return "Sprite"; }

    // Changes the picture and takes its size.
    void setPicture(const std::string& picture);
    const std::string& picture() const { return picture_; }
    Texture* texture() const { return texture_.get(); }
    void draw(DrawList& list, const AffineTransform& toWorld, float opacity) const override
    {
        if (shows(opacity))
            fill(list.next(), toWorld, opacity);
    }
    // For the draw walk, which makes a sprite's quad itself: whether it shows at `opacity`, and
    // its quad's picture, corners and colour.
    bool shows(float opacity) const { return texture_ && opacity > 0; }
    void fill(DrawQuad& quad, const AffineTransform& toWorld, float opacity) const
    {
        // The corners of the picture through the transform, without the products with 0: from the
        // origin, across = (a w, b w) and up = (c h, d h), each corner's sum in the order
        // (across + up) + origin.
        using namespace lanes;
        const Size size = getContentSize();
        const F4 acrossUp = load4(&toWorld.a) * spread(load2(&size.width));
        const F4 origin = twice(load2(&toWorld.tx));
        const F4 sides = acrossUp + origin; // bottom right, top left
        const F4 far = (acrossUp + upperTwice(acrossUp)) + origin;
        quad.texture = texture_.get();
        store4(&quad.corners[0].x, lowsOf(origin, sides));
        store4(&quad.corners[2].x, lowThenHigh(far, sides));
        quad.color = getColor().withAlpha(opacity);
    }

private:
    RefPtr<Texture> texture_; // drawn every frame: next to the node's own fields
    std::string picture_;
};

} // namespace engine
