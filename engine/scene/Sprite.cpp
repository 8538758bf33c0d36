/*
 * Both factories run the one constructor; a picture, given then or later, brings its texture and
 * content size together.
 */
#include "engine/scene/Sprite.h"

namespace engine {

RefPtr<Sprite> Sprite::create(const std::string& picture)
{
    RefPtr<Sprite> sprite(new Sprite());
    sprite->setPicture(picture);
    return sprite;
}

RefPtr<Sprite> Sprite::create() { return RefPtr<Sprite>(new Sprite()); }

Sprite::Sprite()
{
    markAsSprite();
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setPicture(const std::string& picture)
{
    picture_ = picture;
    texture_ = TextureCache::instance().get(picture);
    // Overwrites any size set before, so stretch a sprite only after this call.
    setContentSize(texture_ ? texture_->size() : Size{});
}

} // namespace engine
