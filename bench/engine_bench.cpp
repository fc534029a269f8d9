// Engine core workloads: one frame of actions over a big tree, one touch
// through a scene with many listeners, and an empty headless frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

using namespace lum;

// 10,000 nodes, each pulsing and turning for ever: the frame's update cost.
void BM_FrameOf10000AnimatedNodes(benchmark::State& state)
{
    Director& d = Director::get();
    d.reset();
    d.setDrawEveryFrame(false);
    Scene* scene = Scene::create();
    for (int i = 0; i < 10000; ++i) {
        Node* n = Node::create();
        n->setContentSize({10, 10});
        scene->addChild(n);
        n->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.5f, 1.5f), RotateTo::create(0.5f, float(i % 360))})));
    }
    d.runWithScene(scene);
    d.mainLoop(1.0 / 60);
    for (auto _ : state) d.mainLoop(1.0 / 60);
    state.counters["actions"] = double(d.actions().count());
    d.reset();
}
BENCHMARK(BM_FrameOf10000AnimatedNodes)->Unit(benchmark::kMillisecond);

// One touch into a scene of 1,000 nodes (ten panels of 99 children), every
// tenth node listening.
void BM_TouchThrough1000NodesWith100Listeners(benchmark::State& state)
{
    Director& d = Director::get();
    d.reset();
    Scene* scene = Scene::create();
    int listeners = 0, nodes = 1, heard = 0;
    for (int p = 0; p < 10; ++p) {
        Layer* panel = Layer::create();
        scene->addChild(panel, p % 3);
        ++nodes;
        for (int c = 0; c < 99 && nodes < 1000; ++c, ++nodes) {
            Node* n = Node::create();
            panel->addChild(n, c % 5 - 2);
            if (c % 10 == 0) {
                n->addTouchListener({.began = [&heard](const Touches& t) { heard += int(t.size()); }});
                ++listeners;
            }
        }
    }
    d.runWithScene(scene);
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.phase = TouchPhase::Began;
    e.points = {{0, {384, 512}}};
    for (auto _ : state) d.dispatcher().dispatch(scene, e);
    state.counters["nodes"] = double(scene->countNodes());
    state.counters["listeners"] = listeners;
    benchmark::DoNotOptimize(heard);
    d.reset();
}
BENCHMARK(BM_TouchThrough1000NodesWith100Listeners)->Unit(benchmark::kMicrosecond);

// A headless frame with nothing to do: the floor of every scripted run.
void BM_EmptyHeadlessFrame(benchmark::State& state)
{
    Director& d = Director::get();
    d.reset();
    d.setDrawEveryFrame(false);
    d.runWithScene(Scene::create());
    for (auto _ : state) d.mainLoop(1.0 / 60);
    d.reset();
}
BENCHMARK(BM_EmptyHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
