// A screen whose picture, font, sound and particle files are missing or broken
// still runs; each file is named in the log once, and the nodes show nothing.
#include "RenderKit.h"

using namespace lum;
using rendertest::Image;

namespace {
class MissingFiles : public rendertest::RenderTest {};
}  // namespace

TEST_F(MissingFiles, SceneRunsAndLogsEachNameOnce)
{
    // The real sound device (or its silent stand-in on a machine without one).
    {
        Backends b;
        b.renderer = rendertest::offscreenWindow().createRenderer();
        b.text = sdl::createTextRasterizer();
        b.audio = sdl::createAudioDevice();
        b.log = std::make_unique<rendertest::RecordingLog>(&log_);
        Director::get().setBackends(std::move(b));
    }
    writeFile("broken.plist", "<plist><dict><key>maxParticles</key><real>10</real>");  // cut short
    writeFile("not_a_picture.png", "this is no PNG");
    Scene* scene = Scene::create();
    scene->addChild(fullCanvas("bg.png", {10, 120, 10, 255}));
    for (int round = 0; round < 2; ++round) {
        Sprite* s = Sprite::create("missing_picture.png");
        s->setPosition(100, 100);
        scene->addChild(s);
        scene->addChild(Sprite::create("not_a_picture.png"));
        Label* l = Label::create("hello", "missing_font.ttf", 30);
        l->setPosition(384, 512);
        scene->addChild(l);
        scene->addChild(ParticleSystem::create("missing_effect.plist"));
        scene->addChild(ParticleSystem::create("broken.plist"));
        Audio::get().playEffect("missing_sound.mp3");
    }
    Director& d = Director::get();
    d.runWithScene(scene);
    const size_t before = scene->children().size();
    for (int i = 0; i < 5; ++i) d.mainLoop(1.0 / 60);
    Image img = frame();

    for (const char* name : {"missing_picture.png", "not_a_picture.png", "missing_font.ttf", "missing_effect.plist",
                             "broken.plist", "missing_sound.mp3"})
        EXPECT_EQ(logCount(name), 1) << name;
    // The particle nodes removed themselves; the rest show nothing.
    EXPECT_EQ(scene->children().size(), before - 4);
    for (Node* n : scene->children()) {
        if (n->typeName() != std::string("Sprite") || static_cast<Sprite*>(n)->file() != "bg.png") {
            EXPECT_EQ(n->contentSize(), Size()) << n->dumpLine();
        }
    }
    for (int x : {100, 384, 700}) EXPECT_TRUE(rendertest::near(img.at(x, 100), {10, 120, 10, 255}, 0));
    EXPECT_TRUE(rendertest::near(img.at(384, 512), {10, 120, 10, 255}, 0));
}
