// Labels on screen: the strikethrough line, the size a label reports, and a
// screen full of labels drawn from shared atlas pages.
#include <algorithm>
#include <cstring>

#include "RenderKit.h"

using namespace lum;
using rendertest::Image;

namespace {

// Checks labels by their reported sizes, by the renderer's counters and by pixels read back from
// drawn frames. Each test first links a system font file to a short name, which is the name later
// given to the label or to the statistics display. The drawing tests then build a scene, draw it
// with frame() and search the image, while the line height and Arabic tests compare sizes alone
// and draw nothing. The font paths are absolute, so the fonts must be installed there.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Text : public rendertest::RenderTest {};

// The longest run of dark pixels in any row of `box`.
int longestInkRun(const Image& img, const Rect& box)
{
    int best = 0;
    // The edges are truncated to whole pixels and the far edge is left out. Nothing clamps them to
    // the image, so the box must lie inside the frame; an empty box gives 0.
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
        int run = 0;
        for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
            // Red alone decides what is dark, which is enough for black text on white paper. One
            // lighter pixel resets the run, so gaps between letters break it.
            run = img.at(x, y).r < 128 ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

}  // namespace

TEST_F(Text, StruckThroughLabelHasItsLine)
{
    linkFont("font.ttf", kSans);
    Scene* scene = Scene::create();
    scene->addChild(fullCanvas("paper.png", {255, 255, 255, 255}));
    Label* plain = Label::create("HELLO WORLD", "font.ttf", 40);
    plain->setColor({0, 0, 0});
    plain->setPosition(384, 700);
    scene->addChild(plain);
    Label* struck = Label::create("HELLO WORLD", "font.ttf", 40);
    struck->setColor({0, 0, 0});
    struck->setStrikethrough(true);
    struck->setPosition(384, 300);
    scene->addChild(struck);
    Image img = frame(scene);
    keep(img, "text-strike.png");

    const float width = struck->contentSize().width;
    // Guards the ratios below: with a width of 0 the strikethrough check would pass on an empty
    // picture. At a width of 300 the struck label needs a run of 270 and the plain one must stay
    // under 150.
    ASSERT_GT(width, 200);
    EXPECT_EQ(plain->contentSize(), struck->contentSize());
    EXPECT_GE(longestInkRun(img, struck->boundingBox()), 0.9 * width);
    EXPECT_LT(longestInkRun(img, plain->boundingBox()), 0.5 * width);
    EXPECT_GT(longestInkRun(img, plain->boundingBox()), 10);  // the plain label is drawn too
}

TEST_F(Text, LinesStackOnTheLabelsLineHeight)
{
    linkFont("font.ttf", kSans);
    struct Case {
        const char* text;
        float lineHeight;
    };
    // A line height of 0 keeps the font's own advance. The last case has an empty middle line that
    // still counts: three lines at 55 give 2 * 55 plus one line box.
    const Case cases[] = {{"one", 0}, {"one\ntwo", 0}, {"one\ntwo\nthree", 40}, {"one\n\nthree", 55}};
    Label* single = Label::create("one", "font.ttf", 30);
    const float lineBox = single->contentSize().height;
    ASSERT_GT(lineBox, 30);
    Label* two = Label::create("one\ntwo", "font.ttf", 30);
    // The first line takes a full line box and a further line adds only the advance, so the
    // difference between two lines and one is the advance.
    const float skip = two->contentSize().height - lineBox;  // the font's own line advance
    ASSERT_GT(skip, 25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::create(c.text, "font.ttf", 30);
        l->setLineHeight(c.lineHeight);
        int lines = 1 + static_cast<int>(std::count(c.text, c.text + std::strlen(c.text), '\n'));
        float advance = c.lineHeight > 0 ? c.lineHeight : skip;
        EXPECT_FLOAT_EQ(l->contentSize().height, (lines - 1) * advance + lineBox);
    }
}

TEST_F(Text, AScreenOfLabelsCostsOneDrawCall)
{
    // The word search: a letter in every cell and a list of words, over a picture.
    linkFont("bold.ttf", kSansBold);
    Scene* scene = Scene::create();
    scene->addChild(fullCanvas("bg.png", {200, 210, 235, 255}));
    for (int i = 0; i < 143; ++i) {
        char letter[2] = {static_cast<char>('A' + i % 26), 0};
        Label* l = Label::create(letter, "bold.ttf", 45);
        l->setColor({86, 86, 86});
        // Thirteen columns and eleven rows: i = 142 falls in column 12, row 10, at (709, 800).
        l->setPosition(37.0f + 56.0f * (i % 13), 200.0f + 60.0f * (i / 13));
        scene->addChild(l);
    }
    for (int i = 0; i < 16; ++i) {
        Label* l = Label::create("WORD" + std::to_string(i), "bold.ttf", 20);
        l->setPosition(78.0f + 200.0f * (i % 4), 20.0f + 30.0f * (i / 4));
        scene->addChild(l);
    }
    Image img = frame(scene);
    keep(img, "text-grid.png");
    RenderStats st = Director::get().renderer().stats();
    // One quad for the picture and one for each label, however long its text, so 160 in all.
    EXPECT_EQ(st.quads, 1 + 143 + 16);
    EXPECT_LE(st.drawCalls, 2);
    // Every cell has ink of the label colour.
    for (int i = 0; i < 143; i += 11) {
        // Steps of 11 over rows of 13 visit every column and every row with only thirteen samples.
        SCOPED_TRACE(i);
        Rect box{37.0f + 56.0f * (i % 13) - 20, 200.0f + 60.0f * (i / 13) - 20, 40, 40};
        bool ink = false;
        for (int y = static_cast<int>(box.minY()); y < box.maxY() && !ink; ++y)
            for (int x = static_cast<int>(box.minX()); x < box.maxX() && !ink; ++x)
                ink = rendertest::near(img.at(x, y), {86, 86, 86, 255}, 1);
        EXPECT_TRUE(ink);
    }
}

TEST_F(Text, StatisticsDisplayIsDrawnOnlyWhenSwitchedOn)
{
    Scene* scene = Scene::create();
    scene->addChild(fullCanvas("bg.png", {40, 80, 120, 255}));
    Director& d = Director::get();
    linkFont("font.ttf", kSans);
    d.setStatsFont("font.ttf");
    // Counts bright pixels in a 300 by 30 corner. The background's red is 40, under the limit of
    // 150, so an undisturbed corner counts 0.
    auto inkInCorner = [](const Image& img) {
        int bright = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 300; ++x) bright += img.at(x, y).r > 150;
        return bright;
    };
    d.runWithScene(scene);
    EXPECT_FALSE(d.isDisplayStats());  // off at launch
    EXPECT_EQ(inkInCorner(frame()), 0);
    d.setDisplayStats(true);
    frame();
    // The second frame after switching on is the one examined; switching off, below, must show in
    // the very next frame.
    Image on = frame();
    keep(on, "text-stats.png");
    EXPECT_GT(inkInCorner(on), 50);
    EXPECT_TRUE(rendertest::near(on.at(700, 900), {40, 80, 120, 255}, 0));
    d.setDisplayStats(false);
    EXPECT_EQ(inkInCorner(frame()), 0);
}

TEST_F(Text, ArabicLettersJoin)
{
    // Lam and alef join into one ligature, narrower than the two letters apart.
    linkFont("naskh.ttf", "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf");
    auto width = [](const char* text) { return Label::create(text, "naskh.ttf", 40)->contentSize().width; };
    const float lamAlef = width("\u0644\u0627"), lam = width("\u0644"), alef = width("\u0627");
    ASSERT_GT(lam, 0);
    // Letters merely set side by side would be about as wide as their sum. The margin of 3 keeps a
    // rounding difference from passing as a ligature.
    EXPECT_LT(lamAlef, lam + alef - 3);
    // Joined letters are narrower than the same letters kept apart by a non-joiner.
    EXPECT_LT(width("\u0628\u0633\u0645"), width("\u0628\u200c\u0633\u200c\u0645") - 3);
}
