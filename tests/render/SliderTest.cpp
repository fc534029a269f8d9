// The slider: dragging its thumb along the bar, upright as on the colouring
// screen, and what the filled part shows.
#include "RenderKit.h"

using namespace lum;
using rendertest::Image;

namespace {

class SliderWidget : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        writeSolid("bar.png", 200, 20, {100, 100, 100, 255});
        writeSolid("filled.png", 200, 20, {255, 255, 255, 255});
        writeImage("thumb.png", 30, 30, [](int x, int y) {
            int dx = x - 15, dy = y - 15;
            return Color4{255, 255, 255, static_cast<uint8_t>(dx * dx + dy * dy < 196 ? 255 : 0)};
        });
    }
    // One touch event, delivered at the next frame as a finger would be.
    void touch(TouchPhase phase, Vec2 p)
    {
        Director& d = Director::get();
        d.input().pushTouch(phase, 0, p);
        d.mainLoop(1.0 / 60);
    }
};

}  // namespace

TEST_F(SliderWidget, DraggingTheThumbOfAnUprightSliderFollowsTheBar)
{
    Scene* scene = Scene::create();
    Slider* slider = Slider::create("bar.png", "filled.png", "thumb.png");
    ASSERT_NE(slider, nullptr);
    slider->setPosition(384, 512);
    slider->setRotation(-90.5f);  // counter-clockwise: the bar runs upwards
    slider->setPercent(50);
    std::vector<Slider::EventType> heard;
    slider->addEventListener([&](Slider* s, Slider::EventType t) {
        EXPECT_EQ(s, slider);
        heard.push_back(t);
    });
    scene->addChild(slider);
    Director::get().runWithScene(scene);
    Director::get().mainLoop(1.0 / 60);

    slider->setPercent(150);  // clamped; the program's own changes are not announced
    EXPECT_EQ(slider->percent(), 100);
    slider->setPercent(50);
    EXPECT_TRUE(heard.empty());

    // Along the bar in the slider's own space: (x, 10) is x / 200 of the way.
    auto along = [&](float x) { return slider->convertToWorldSpace({x, 10}); };
    Vec2 thumb = along(100);
    EXPECT_NEAR(thumb.x, 384, 1);
    EXPECT_NEAR(thumb.y, 512, 1);
    EXPECT_GT(along(150).y, along(100).y + 40);  // upwards

    touch(TouchPhase::Began, thumb);
    EXPECT_EQ(slider->percent(), 50);
    touch(TouchPhase::Moved, along(150));
    EXPECT_EQ(slider->percent(), 75);
    touch(TouchPhase::Moved, along(260));  // past the end of the bar
    EXPECT_EQ(slider->percent(), 100);
    touch(TouchPhase::Moved, along(18.5f));
    EXPECT_EQ(slider->percent(), 9);
    touch(TouchPhase::Ended, along(18.5f));
    const std::vector<Slider::EventType> want{Slider::EventType::SlideBallDown, Slider::EventType::PercentChanged,
                                              Slider::EventType::PercentChanged, Slider::EventType::PercentChanged,
                                              Slider::EventType::SlideBallUp};
    EXPECT_EQ(heard, want);

    // A drag that starts beside the bar moves nothing.
    heard.clear();
    touch(TouchPhase::Began, {384 + 100, 512});
    touch(TouchPhase::Moved, along(180));
    touch(TouchPhase::Ended, along(180));
    EXPECT_EQ(slider->percent(), 9);
    for (auto t : heard) EXPECT_NE(t, Slider::EventType::PercentChanged);
}

TEST_F(SliderWidget, AClosedGateStopsTouchesAndEndsTheDragInProgress)
{
    Scene* scene = Scene::create();
    Slider* slider = Slider::create("bar.png", "filled.png", "thumb.png");
    ASSERT_NE(slider, nullptr);
    slider->setPosition(384, 512);  // the bar runs from x 284 to 484
    slider->setPercent(50);
    bool open = true;
    slider->setTouchGate([&] { return open; });
    int heard = 0;
    slider->addEventListener([&](Slider*, Slider::EventType) { ++heard; });
    scene->addChild(slider);
    Director::get().runWithScene(scene);
    Director::get().mainLoop(1.0 / 60);

    touch(TouchPhase::Began, {384, 512});
    touch(TouchPhase::Moved, {434, 512});
    EXPECT_EQ(slider->percent(), 75);
    const int heardOpen = heard;
    open = false;
    touch(TouchPhase::Moved, {464, 512});
    open = true;  // the drag ended when the gate closed: its later moves do nothing
    touch(TouchPhase::Moved, {484, 512});
    touch(TouchPhase::Ended, {484, 512});
    EXPECT_EQ(slider->percent(), 75);
    EXPECT_EQ(heard, heardOpen);
    open = false;
    touch(TouchPhase::Began, {384, 512});
    touch(TouchPhase::Moved, {304, 512});
    EXPECT_EQ(slider->percent(), 75);
    EXPECT_EQ(heard, heardOpen);
}

TEST_F(SliderWidget, FilledPartShowsThePercentOfTheBar)
{
    Scene* scene = Scene::create();
    Slider* slider = Slider::create("bar.png", "filled.png", "thumb.png");
    slider->setPosition(384, 512);
    slider->setColor({104, 183, 40});  // the tint reaches every part
    slider->setPercent(30);
    scene->addChild(slider);
    Image img = frame(scene);
    keep(img, "slider.png");
    // The bar runs from x 284 to 484; the thumb sits at 30 % (x 344).
    EXPECT_TRUE(rendertest::near(img.at(300, 512), {104, 183, 40, 255}, 1));  // filled
    EXPECT_TRUE(rendertest::near(img.at(470, 512), {41, 72, 16, 255}, 1));    // the bar's own grey
    EXPECT_TRUE(rendertest::near(img.at(344, 523), {104, 183, 40, 255}, 1));  // the thumb above the bar
    EXPECT_TRUE(rendertest::near(img.at(384, 523), {0, 0, 0, 255}, 0));
}
