// The engine alone, in one file: a window, a picture, a label and a touch.
// Tap the green square and the label counts the taps.
//
//   build/examples/hello            in a window (a desktop session)
//   build/examples/hello --smoke    off screen: taps the square twice itself,
//                                   prints the label and ends
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/sdl/SdlPlatform.h"

using namespace lum;

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::string(argv[1]) == "--smoke";
    std::string error;
    auto window = sdl::Window::create({.title = "Hello, engine", .offscreen = smoke, .vsync = !smoke}, error);
    if (!window) return std::fprintf(stderr, "hello: no window: %s\n", error.c_str()), 1;
    Director& d = Director::get();
    Backends b;  // what is left out (files, log) gets its stand-in
    b.renderer = window->createRenderer();
    b.text = sdl::createTextRasterizer();
    b.audio = headless::createSilentAudio();
    b.platform = std::make_unique<headless::PlatformRegistry>();
    d.setBackends(std::move(b));
    d.setAssetRoot("/usr/share/fonts/truetype/dejavu");  // files are read from one folder: here, the font's
    d.setView(RenderView::create("hello"));

    Scene* scene = Scene::create();
    const std::vector<uint8_t> white(64 * 64 * 4, 255);
    Sprite* square = Sprite::createWithTexture(d.renderer().createTexture(64, 64, white.data()));
    square->setPosition(384, 512);
    square->setScale(3);
    square->setColor({40, 160, 90});
    Label* label = Label::create("Tap the square", "DejaVuSans-Bold.ttf", 48);
    label->setPosition(384, 760);
    int taps = 0;
    scene->addTouchListener({.began = [&](const Touches& t) {
        if (hit(square, t[0].location)) label->setString("Taps: " + std::to_string(++taps));
    }});
    scene->addChild(square);
    scene->addChild(label);
    d.runWithScene(scene);

    for (int frame = 0; !d.hasEnded(); ++frame) {
        if (!smoke && window->poll(d.input()).quit) break;
        // The smoke run taps the square twice, as a finger would, then ends.
        if (smoke && (frame == 2 || frame == 6)) d.input().pushTouch(TouchPhase::Began, 0, {384, 512});
        if (smoke && (frame == 3 || frame == 7)) d.input().pushTouch(TouchPhase::Ended, 0, {384, 512});
        if (smoke && frame == 10) break;
        d.view()->setFrameSize(window->drawableSize());
        d.mainLoop(1.0 / 60);
        window->present();
    }
    std::printf("%s\n", label->string().c_str());
    d.reset();
    d.setBackends({});  // the GL renderer goes while its window's context still exists
    return 0;
}
