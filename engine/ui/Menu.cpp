#include "engine/ui/Menu.h"

#include "engine/events/Events.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/SharedEdge.h"
#include "engine/scene/Sprite.h"

namespace engine {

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
    if (normal_)
        removeChild(normal_);
    normal_ = image.get();
    if (!image)
        return;
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image.get());
    setContentSize(image->getContentSize());
    if (selected_)
        image->setVisible(!selected_->isVisible());
}

void MenuItemImage::setSelectedImage(RefPtr<Node> image)
{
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
        active_ = nullptr;
        item->unselected();
        item->activate();
    };
    listener->onTouchCancelled = [this](Touch*) {
        if (active_)
            active_->unselected();
        active_ = nullptr;
    };
    NodeServices::current()->addListener(listener.get(), this);
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local) &&
            onOwnSide(item, item->edgeNeighbour(), worldPoint))
            return item;
    }
    return nullptr;
}

} // namespace engine
