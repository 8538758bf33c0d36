#pragma once
// A node that shows a picture. Its content size is the picture's size unless set otherwise (the
// picture is then stretched). A picture that cannot be found leaves an empty sprite of size 0:
// the game carries on, and the miss is reported.

#include "engine/files/TextureCache.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create(const std::string& picture);
    static RefPtr<Sprite> create(); // no picture
    Sprite();
    const char* className() const override { return "Sprite"; }

    // Changes the picture and takes its size.
    void setPicture(const std::string& picture);
    const std::string& picture() const { return picture_; }
    Texture* texture() const { return texture_.get(); }
    void draw(DrawList& list, const AffineTransform& toWorld, float opacity) const override;

private:
    RefPtr<Texture> texture_; // drawn every frame: next to the node's own fields
    std::string picture_;
};

} // namespace engine
