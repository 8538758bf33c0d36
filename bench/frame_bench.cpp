// One frame of a busy screen: 1,000 nodes (sprites in ten groups) with 3,000 running actions,
// advanced and turned into a draw list, as every host does each frame.

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/files/Files.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int kGroups = 10;
constexpr int kPerGroup = 99; // + the group node itself: 1,000 nodes

// Three endless actions a node: a wiggle, a spin and a pulse, each a sequence or spawn of its own.
void animate(Node* node, int i)
{
    const float d = 0.2f + 0.01f * static_cast<float>(i % 17);
    node->runAction(act::repeatForever(act::sequence({act::moveBy(d, {5, 0}), act::moveBy(d, {-5, 0})})));
    node->runAction(act::repeatForever(act::rotateBy(1 + d, 90)));
    node->runAction(act::repeatForever(
        act::sequence({act::easeInOut(act::scaleTo(d, 1.2f)), act::spawn({act::scaleTo(d, 1), act::fadeTo(d, 200)})})));
}

void BM_BusyFrame(benchmark::State& state)
{
    Director& director = Director::instance();
    director.reset();
    director.setAnimationInterval(1.0 / 30);
    SettingsStore::instance().open({});
    Files::instance().setRoot(ASSET_ROOT);

    auto scene = Scene::create();
    int actions = 0, nodes = 0;
    for (int g = 0; g < kGroups; ++g) {
        auto group = Node::create();
        group->setPosition(64.0f * g, 0);
        scene->addChild(group.get(), g % 3);
        animate(group.get(), g);
        actions += 3;
        ++nodes;
        for (int i = 0; i < kPerGroup; ++i) {
            auto sprite = Sprite::create("particles/dot.png");
            sprite->setPosition(static_cast<float>(i % 10) * 6, static_cast<float>(i) * 9.5f);
            group->addChild(sprite.get(), i % 5);
            animate(sprite.get(), i);
            actions += 3;
            ++nodes;
        }
    }
    director.runWithScene(scene);
    director.mainLoop(1.0 / 30); // the actions join

    DrawList list;
    for (auto _ : state) {
        director.mainLoop(1.0 / 30);
        list.build(scene.get());
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["nodes"] = nodes + 1;
    state.counters["actions"] = actions;
    state.counters["quads"] = static_cast<double>(list.quads().size());
    director.reset();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

} // namespace
