/*
 * Draws pictures as textured quads and turns touches into button presses. The menu's listener
 * looks up the item under a new touch and keeps it in active_; moves carry the press from item to
 * item, and a release activates whichever item is held then. An item swaps between two child
 * nodes, which it keeps as plain pointers because the child list holds the references.
 */
#include "engine/scene/Sprite.h"

#include "engine/director/Director.h"
#include "engine/events/Events.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/SharedEdge.h"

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

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selectedPicture,
                                            std::function<void(Node*)> callback)
{
    RefPtr<MenuItemImage> item(new MenuItemImage());
    item->setAnchorPoint({0.5f, 0.5f});
    item->callback_ = std::move(callback);
    item->setNormalImage(Sprite::create(normal));
    item->setSelectedImage(Sprite::create(selectedPicture));
    return item;
}

void MenuItemImage::setNormalImage(RefPtr<Node> image)
{
    // Removing the old picture may free it, so normal_ must be replaced straight after. The image
    // parameter holds its own reference, which keeps a picture alive when it is passed in a second
    // time.
    if (normal_)
        removeChild(normal_);
    normal_ = image.get();
    if (!image)
        return;
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image.get());
    setContentSize(image->getContentSize());
    // A normal picture swapped in during a press stays hidden, because the pressed one is showing.
    if (selected_)
        image->setVisible(!selected_->isVisible());
}

void MenuItemImage::setSelectedImage(RefPtr<Node> image)
{
    // Read before the old picture goes, so a swap during a press keeps the pressed look. In create
    // there is no old one, and the new picture starts hidden.
    const bool showing = selected_ && selected_->isVisible();
    if (selected_)
        removeChild(selected_);
    selected_ = image.get();
    if (!image)
        return;
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    image->setVisible(showing);
    addChild(image.get());
}

void MenuItemImage::selected()
{
    // Without a pressed picture the normal one stays up; hiding it would leave the button blank
    // during the touch.
    if (normal_ && selected_) {
        normal_->setVisible(false);
        selected_->setVisible(true);
    }
}

void MenuItemImage::unselected()
{
    if (normal_)
        normal_->setVisible(true);
    if (selected_)
        selected_->setVisible(false);
}

void MenuItemImage::activate()
{
    if (enabled_ && callback_)
        callback_(this);
}

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItemImage>> items)
{
    RefPtr<Menu> menu = createWithInit<Menu>();
    for (auto& item : items)
        menu->addChild(item.get());
    return menu;
}

bool Menu::init()
{
    setAnchorPoint({0, 0});
    return true;
}

void Menu::onEnter()
{
    Layer::onEnter();
    // The flag stays set, so entering again does not add a second listener that would answer the
    // same touches.
    if (listening_)
        return;
    listening_ = true;
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        if (!enabled_ || !isVisible())
            return false;
        active_ = itemAt(touch->getLocation());
        if (!active_)
            return false;
        active_->selected();
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch) {
        // Sliding off an item releases it without activating it, and active_ becomes null while
        // the finger is over none. Sliding back on, or on to another item, presses that one.
        MenuItemImage* now = itemAt(touch->getLocation());
        if (now == active_)
            return;
        if (active_)
            active_->unselected();
        active_ = now;
        if (active_)
            active_->selected();
    };
    listener->onTouchEnded = [this](Touch*) {
        if (!active_)
            return;
        MenuItemImage* item = active_;
        // Cleared before the callback runs, so nothing the callback does to this menu finds a
        // press still in progress.
        active_ = nullptr;
        item->unselected();
        item->activate();
    };
    listener->onTouchCancelled = [this](Touch*) {
        if (active_)
            active_->unselected();
        active_ = nullptr;
    };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    // Searched from the back, so of two overlapping items the later child wins. Boxes are in the
    // menu's space and use local, while the edge test takes the world point.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local) &&
            onOwnSide(item, item->edgeNeighbour(), worldPoint))
            return item;
    }
    return nullptr;
}

void Sprite::draw(DrawList& list, const AffineTransform& toWorld, float opacity) const
{
    // Leaves before list.next() so that no quad is taken from the list and left unfilled.
    if (!texture_ || opacity <= 0)
        return;
    // The corners of the picture through the transform, without the products with 0.
    const float w = getContentSize().width, h = getContentSize().height;
    // A width of 10 with a = 2, b = 0 and tx = 5 gives across (20, 0), so the second corner lies
    // at x 25.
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
