#pragma once
// Buttons: a picture that swaps while pressed and calls back on release, and the menu that turns
// touches on its buttons into presses.

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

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
