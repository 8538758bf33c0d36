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

// A button made of two pictures (normal and pressed) with a callback on release inside it.
class MenuItemImage : public Node {
public:
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                        std::function<void(Node* sender)> callback);
    const char* className() const override { return "MenuItemImage"; }

    void setNormalImage(RefPtr<Node> image);
    void setSelectedImage(RefPtr<Node> image);
    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selected_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // A button beside this one whose box overlaps it: the item takes only touches on its own side
    // of the line halfway between them. The neighbour must outlive the item (or be reset).
    void shareEdgeWith(const Node* neighbour) { neighbour_ = neighbour; }
    const Node* edgeNeighbour() const { return neighbour_; }

    void selected();
    void unselected();
    void activate();

private:
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    bool enabled_ = true;
    const Node* neighbour_ = nullptr;
    std::function<void(Node*)> callback_;
};

// Holds menu items and turns touches on them into activations. Swallows the touches it claims.
class Menu : public Layer {
public:
    static RefPtr<Menu> create(std::vector<RefPtr<MenuItemImage>> items);
    const char* className() const override { return "Menu"; }
    bool init() override;
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;

private:
    MenuItemImage* itemAt(Vec2 worldPoint) const;

    bool enabled_ = true;
    MenuItemImage* active_ = nullptr;
    bool listening_ = false;
};

} // namespace engine
