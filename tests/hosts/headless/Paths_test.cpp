// The runner's node paths: the first name is searched breadth-first through the running scene,
// the shallowest match in child order winning; each further name is a direct child.

#include "game/support/GameHarness.h"

#include "hosts/headless/Driver.h"

#include <string>

namespace {

using headless::Driver;

// scene
//   layer
//     panel               (first child: a depth-first search would look in here first)
//       box
//         button  "deep"
//       button    "panel's"
//     button      "shallow"
//     button      "second"  (the same depth, later in child order)
class Paths : public GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        layer->setName("layer");
        scene->addChild(layer.get());
        panel = add(layer.get(), "panel");
        box = add(panel, "box");
        deep = add(box, "button");
        panelButton = add(panel, "button");
        shallow = add(layer.get(), "button");
        second = add(layer.get(), "button");
        add(box, "onlyDeep");
        show(scene);
    }
    static engine::Node* add(engine::Node* parent, const std::string& name)
    {
        auto child = engine::Node::create();
        child->setName(name);
        parent->addChild(child.get());
        return child.get();
    }

    engine::Node *panel = nullptr, *box = nullptr, *deep = nullptr, *panelButton = nullptr,
                 *shallow = nullptr, *second = nullptr;
};

TEST_F(Paths, TheFirstNameFindsTheShallowestMatchFirstInChildOrder)
{
    EXPECT_EQ(Driver::find("button"), shallow) << "not the deeper ones met first depth-first";
    EXPECT_NE(Driver::find("button"), second);
    EXPECT_EQ(Driver::find("onlyDeep"), box->getChildByName("onlyDeep")) << "found at any depth";
}

TEST_F(Paths, FurtherNamesAreDirectChildren)
{
    EXPECT_EQ(Driver::find("panel/button"), panelButton);
    EXPECT_EQ(Driver::find("panel/box/button"), deep);
    EXPECT_EQ(Driver::find("box/button"), deep);
    EXPECT_EQ(Driver::find("layer/panel/box"), box);
    EXPECT_EQ(Driver::find("panel/onlyDeep"), nullptr) << "a grandchild is not a child";
    EXPECT_EQ(Driver::find("layer/box"), nullptr);
    EXPECT_EQ(Driver::find("nothing"), nullptr);
    EXPECT_EQ(Driver::find(""), nullptr);
}

} // namespace
