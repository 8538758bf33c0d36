#include "game/screens/GrownUpsLayer.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
constexpr Vec2 kPanelCentre{320, 480}; // the middle of the screen
constexpr int kShadeOpacity = 150;
constexpr double kPopInSeconds = 0.15;
constexpr int kInFront = 1000;

GrownUpsLayer*& current()
{
    static GrownUpsLayer* layer = nullptr;
    return layer;
}
} // namespace

GrownUpsLayer* GrownUpsLayer::up()
{
    return current();
}

GrownUpsLayer::~GrownUpsLayer()
{
    // A fixed-priority listener is not tied to a node: it must not outlive the layer.
    if (keyListener_)
        Director::instance().eventDispatcher().removeEventListener(keyListener_.get());
    if (current() == this)
        current() = nullptr;
}

bool GrownUpsLayer::initOver(const char* name, const char* panelPicture)
{
    if (current() || !Layer::init())
        return false;
    setName(name);
    setGlobalZOrder(kGlobalZ);
    current() = this;

    // In front of everything, claiming every touch: nothing under it sees one.
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    EventDispatcher& events = Director::instance().eventDispatcher();
    events.addEventListenerWithSceneGraphPriority(touches, this);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode key) { onKeyReleased(key); };
    events.addEventListenerWithFixedPriority(keyListener_, kKeyPriority);

    // The screen dims behind the panel.
    auto shade = Sprite::create("misc/black.png");
    shade->setName(std::string(name) + "Shade");
    shade->setAnchorPoint({0, 0});
    shade->setPosition(0, 0);
    const Size band = shade->getContentSize();
    if (band.width > 0 && band.height > 0)
        shade->setScale(640 / band.width, 960 / band.height);
    shade->setOpacity(kShadeOpacity);
    addChild(shade.get(), 0);

    auto panel = Sprite::create(panelPicture);
    panel->setName(std::string(name) + "Panel");
    panel->setPosition(kPanelCentre);
    addChild(panel.get(), 1);
    panel_ = panel.get();
    panel->setScale(0.85f);
    panel->runAction(act::scaleTo(kPopInSeconds, 1.0f));
    return true;
}

void GrownUpsLayer::showOver(Node* screen, GrownUpsLayer* layer)
{
    screen->addChild(layer, kInFront);
}

bool GrownUpsLayer::onTouchBegan(Touch* touch)
{
    if (!done_)
        touched(touch->getLocation());
    return true;
}

void GrownUpsLayer::onKeyReleased(KeyCode key)
{
    if (!done_ && (key == KeyCode::Back || key == KeyCode::Backspace))
        backKey();
}

void GrownUpsLayer::leave()
{
    done_ = true;
    if (current() == this)
        current() = nullptr;
    if (keyListener_) {
        Director::instance().eventDispatcher().removeEventListener(keyListener_.get());
        keyListener_ = nullptr;
    }
    // Gone from sight at once, but taken away only in the next frame: a listener removed inside
    // its own touch-down no longer swallows that touch, and the button under the finger (the
    // play button lies under the keypad) would get it too.
    setVisible(false);
    stopAllActions();
    runAction(act::call([this] { removeFromParent(); }));
}

namespace panelparts {

bool hits(const Node* node, Vec2 world)
{
    return node && node->getParent() &&
           node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

Node* addRow(Node* parent, const std::vector<std::pair<std::string, float>>& pictures, float centreX, float y,
             float maxWidth)
{
    auto row = Node::create();
    std::vector<RefPtr<Sprite>> sprites;
    float width = 0;
    for (const auto& [picture, gap] : pictures) {
        sprites.push_back(Sprite::create(picture));
        width += (sprites.size() > 1 ? gap : 0) + sprites.back()->getContentSize().width;
    }
    float x = -width / 2;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (i > 0)
            x += pictures[i].second;
        const float w = sprites[i]->getContentSize().width;
        sprites[i]->setPosition(x + w / 2, 0);
        row->addChild(sprites[i].get());
        x += w;
    }
    row->setPosition(centreX, y);
    if (width > maxWidth)
        row->setScale(maxWidth / width);
    parent->addChild(row.get());
    return row.get();
}

Sprite* addSprite(Node* parent, const std::string& picture, const std::string& name, Vec2 at)
{
    auto sprite = Sprite::create(picture);
    sprite->setName(name);
    sprite->setPosition(at);
    parent->addChild(sprite.get());
    return sprite.get();
}

} // namespace panelparts
