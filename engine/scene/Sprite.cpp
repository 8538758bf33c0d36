#include "engine/scene/Sprite.h"

#include "engine/scene/DrawList.h"

namespace engine {

RefPtr<Sprite> Sprite::create(const std::string& picture)
{
    RefPtr<Sprite> sprite(new Sprite());
    sprite->setPicture(picture);
    return sprite;
}

RefPtr<Sprite> Sprite::create() { return RefPtr<Sprite>(new Sprite()); }

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setPicture(const std::string& picture)
{
    picture_ = picture;
    texture_ = TextureCache::instance().get(picture);
    setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(DrawList& list, const AffineTransform& toWorld, float opacity) const
{
    if (!texture_ || opacity <= 0)
        return;
    // The corners of the picture through the transform, without the products with 0.
    const float w = getContentSize().width, h = getContentSize().height;
    const Vec2 origin{toWorld.tx, toWorld.ty}, across{toWorld.a * w, toWorld.b * w}, up{toWorld.c * h, toWorld.d * h};
    DrawQuad& quad = list.next();
    quad.texture = texture_.get();
    quad.corners[0] = origin;
    quad.corners[1] = across + origin;
    quad.corners[2] = across + up + origin;
    quad.corners[3] = up + origin;
    quad.color = getColor().withAlpha(opacity);
}

} // namespace engine
