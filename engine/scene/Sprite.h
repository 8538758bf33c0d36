#pragma once
// A node that shows a picture. Its content size is the picture's size unless set otherwise (the
// picture is then stretched). A picture that cannot be found leaves an empty sprite of size 0:
// the game carries on, and the miss is reported.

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
        // The corners of the picture through the transform, without the products with 0.
        const float w = getContentSize().width, h = getContentSize().height;
        const Vec2 origin{toWorld.tx, toWorld.ty}, across{toWorld.a * w, toWorld.b * w},
            up{toWorld.c * h, toWorld.d * h};
        quad.texture = texture_.get();
        quad.corners[0] = origin;
        quad.corners[1] = across + origin;
        quad.corners[2] = across + up + origin;
        quad.corners[3] = up + origin;
        quad.color = getColor().withAlpha(opacity);
    }

private:
    RefPtr<Texture> texture_; // drawn every frame: next to the node's own fields
    std::string picture_;
};

} // namespace engine
