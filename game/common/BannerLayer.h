#pragma once
// First link of every screen's base chain: asks the host layer for a banner on screen entry
// (once the main menu has allowed it) and restores a screen's vertical scale.

#include "engine/scene/Node.h"

class BannerLayer : public engine::Layer {
public:
    BannerLayer() = default;
    ~BannerLayer() override;

    void setSceneScale(engine::Layer* layer);
    void setScale();
    void stretchBack(engine::Layer* layer);
    // The host's answer is handled by the bridge itself.
    void returnFromBanner(engine::Node* node, void* params);

    using engine::Node::setScale; // the node's own scale setters stay reachable

private:
    engine::Layer* bannerTarget_ = nullptr; // not owned
};
