// Particle descriptions: which files are read and which refused, and an effect
// that emits, ends after the caller's duration and removes itself.
#include <cmath>
#include <string>

#include "RenderKit.h"
#include "engine/scene/ParticleConfig.h"

using namespace lum;
using rendertest::Image;

namespace {

// Puts the given key and value lines inside the top dict of a complete property list, so a case
// spells out only its keys. A body that opens a dict of its own would be nested in this one.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n" +
           body + "\n</dict></plist>\n";
}

// Shared by several tests, which depend on its numbers: the particle counts and pixel colours
// expected below follow from the rate, lifespan, speed and colours here. It mixes real and integer
// tags on purpose and ends in an unknown key, which must not make the file fail. The texture is
// named with a folder, while the tests write it without one.
const std::string kSparks = plist(R"(
    <key>maxParticles</key><real>100</real>
    <key>duration</key><real>-1</real>
    <key>particleLifespan</key><real>1</real>
    <key>particleLifespanVariance</key><real>0</real>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>30</real>
    <key>speed</key><real>150</real>
    <key>speedVariance</key><integer>20</integer>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-100</real>
    <key>startParticleSize</key><real>24</real>
    <key>finishParticleSize</key><real>8</real>
    <key>startColorRed</key><real>1</real>
    <key>startColorGreen</key><real>0.8</real>
    <key>startColorBlue</key><real>0.1</real>
    <key>startColorAlpha</key><real>1</real>
    <key>finishColorRed</key><real>1</real>
    <key>finishColorAlpha</key><real>0.5</real>
    <key>emitterType</key><integer>0</integer>
    <key>sourcePositionVariancex</key><real>10</real>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>art/spark.png</string>
    <key>unknownEditorKey</key><string>ignored</string>)");

class Particles : public rendertest::RenderTest {};

}  // namespace

TEST(ParticleConfigParse, ReadsGoodFilesAndRefusesBadOnes)
{
    struct Case {
        const char* what;
        std::string xml;
        bool ok;
    };
    // The order matters: the radius effect at index 1 is parsed again after the loop. Its
    // maxRadius is a string with spaces around the number, and its emitterType is a real where the
    // sparks use an integer.
    const Case cases[] = {
        {"a full gravity effect", kSparks, true},
        {"a radius effect, numbers as strings", plist(R"(<key>maxParticles</key><string>50</string>
            <key>emitterType</key><real>1</real><key>maxRadius</key><string> 120.5 </string>
            <key>rotatePerSecond</key><real>-90</real><key>rotationIsDir</key><true/>)"),
         true},
        {"a bare dict", "<dict><key>maxParticles</key><integer>5</integer></dict>", true},
        {"not XML", "maxParticles = 5", false},
        {"cut short", kSparks.substr(0, kSparks.size() / 2), false},
        {"no dict", "<plist version=\"1.0\"><array/></plist>", false},
        {"a key without a value", plist("<key>maxParticles</key>"), false},
        {"a value without a key", plist("<real>3</real>"), false},
        {"a number that is text", plist("<key>speed</key><string>fast</string>"), false},
        {"a number that is a dict", plist("<key>angle</key><dict/>"), false},
        {"a number that is a bool", plist("<key>gravityx</key><true/>"), false},
        {"a name that is a number", plist("<key>textureFileName</key><real>3</real>"), false},
        {"not a number", plist("<key>speed</key><real>nan</real>"), false},
        {"an unknown emitter", plist("<key>emitterType</key><integer>2</integer>"), false},
        {"a blend factor GL does not have", plist("<key>blendFuncSource</key><integer>12345</integer>"), false},
        {"saturate as the destination", plist("<key>blendFuncDestination</key><integer>776</integer>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new config for each case, so that no value left by an earlier file can hide a failure.
        ParticleConfig cfg;
        EXPECT_EQ(parseParticleConfig(c.xml, cfg), c.ok);
    }

    ParticleConfig cfg;
    // Stops here on failure, since the fields compared next would say nothing about the file.
    ASSERT_TRUE(parseParticleConfig(kSparks, cfg));
    EXPECT_EQ(cfg.maxParticles, 100);
    EXPECT_EQ(cfg.duration, -1);
    EXPECT_EQ(cfg.speedVariance, 20);
    EXPECT_EQ(cfg.gravity, Vec2(0, -100));
    EXPECT_FLOAT_EQ(cfg.startColor.g, 0.8f);
    EXPECT_EQ(cfg.emitter, ParticleConfig::Emitter::Gravity);
    // The file gives these factors as the numbers 770 and 1.
    EXPECT_EQ(cfg.blend, (BlendFunc{blend::kSrcAlpha, blend::kOne}));
    EXPECT_EQ(cfg.textureFileName, "art/spark.png");
    // Parsed into the config that has just been seen to hold a gravity emitter, so the radius
    // emitter below must come from this file.
    ASSERT_TRUE(parseParticleConfig(cases[1].xml, cfg));
    EXPECT_EQ(cfg.emitter, ParticleConfig::Emitter::Radius);
    EXPECT_FLOAT_EQ(cfg.maxRadius, 120.5f);
    EXPECT_TRUE(cfg.rotationIsDir);
}

// Values past their sane range are brought into it, and the first such key is
// kept for the one log line; the shipped kind of file is left as it is.
TEST(ParticleConfigParse, ClampsEveryValueIntoItsRange)
{
    struct Case {
        const char* what;
        std::string xml;
        // The key expected to be reported as brought into range, empty when every value was
        // already inside.
        std::string clamped;
    };
    // Infinite and overflowing numbers are accepted and clamped, unlike nan, which the test above
    // refuses. In the last case both keys are out of range, and speed, which comes first in the
    // file, is the one reported. Index 1 is used again after the loop.
    const Case cases[] = {
        {"a good file", kSparks, ""},
        {"a lifespan of 1e-30 s", plist("<key>particleLifespan</key><real>1e-30</real>"), "particleLifespan"},
        {"ten thousand particles", plist("<key>maxParticles</key><integer>10000</integer>"), "maxParticles"},
        {"a colour past 1", plist("<key>startColorRed</key><real>5</real>"), "startColorRed"},
        {"a size of 1e30", plist("<key>startParticleSize</key><real>1e30</real>"), "startParticleSize"},
        {"a speed too large for a double", plist("<key>speed</key><real>1e400</real>"), "speed"},
        {"a lifespan of inf", plist("<key>particleLifespan</key><string>inf</string>"), "particleLifespan"},
        {"a billion particles", plist("<key>maxParticles</key><real>1e9</real>"), "maxParticles"},
        {"a negative particle count", plist("<key>maxParticles</key><integer>-5</integer>"), "maxParticles"},
        {"two out of range, the first named",
         plist("<key>speed</key><real>-1e9</real><key>particleLifespan</key><real>0</real>"), "speed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleConfig cfg;
        ASSERT_TRUE(parseParticleConfig(c.xml, cfg));
        EXPECT_EQ(cfg.clamped, c.clamped);
        // The bounds are checked for each case, whichever key it sets, so a clamp on one value
        // cannot leave another outside its range.
        EXPECT_LE(cfg.maxParticles, ParticleConfig::kMostParticles);
        EXPECT_GE(cfg.maxParticles, 0);
        EXPECT_LE(cfg.startColor.r, 1.0f);
        EXPECT_LE(cfg.startSize, 1024.0f);
        EXPECT_GE(cfg.speed, -10000.0f);
        EXPECT_LE(cfg.speed, 10000.0f);
        EXPECT_LE(cfg.lifespan, 60.0f);
    }
    ParticleConfig cfg;
    ASSERT_TRUE(parseParticleConfig(cases[1].xml, cfg));
    // The lower end of the lifespan range: 1e-30 is raised to 0.1, not to zero.
    EXPECT_FLOAT_EQ(cfg.lifespan, 0.1f);
}

TEST_F(Particles, EmitsForTheCallersDurationThenRemovesItself)
{
    writeFile("sparks.plist", kSparks);
    // A white disc on a transparent ground. At x = 8, row 2 gives 36, below 49, and is opaque; row
    // 1 gives exactly 49 and is transparent.
    writeImage("spark.png", 16, 16, [](int x, int y) {
        int dx = x - 8, dy = y - 8;
        return Color4{255, 255, 255, static_cast<uint8_t>(dx * dx + dy * dy < 49 ? 255 : 0)};
    });
    Scene* scene = Scene::create();
    // The background has no red, so any strong red found later comes from the sparks.
    scene->addChild(fullCanvas("bg.png", {0, 0, 60, 255}));
    ParticleSystem* fx = ParticleSystem::create("sparks.plist");
    fx->setDuration(0.5f);  // the file says for ever
    fx->setPosition(384, 400);
    scene->addChild(fx, 20);
    // The effect takes itself out of the scene before the test ends. Without this reference the
    // last checks on fx could read a destroyed object.
    Ref<ParticleSystem> keepAlive(fx);
    Director& d = Director::get();
    d.runWithScene(scene);

    for (int i = 0; i < 18; ++i) d.mainLoop(1.0 / 60);  // 0.3 s at 100 a second
    // 18 frames of 1/60 s make 0.3 s, which at 100 a second gives 30 sparks. None has reached its
    // lifespan of 1 s yet.
    EXPECT_NEAR(static_cast<double>(fx->particleCount()), 30, 2);
    EXPECT_TRUE(fx->isActive());
    Image img = frame();
    keep(img, "particles.png");
    // Sparks fly up from the emitter, in the file's colour, added on (ONE as destination).
    int lit = 0;
    // Samples every second pixel of a box 100 wide and 80 high above the emitter, 2000 in all. The
    // limit on blue tells the file's orange from plain white, even with the background's 60 added.
    for (int y = 400; y < 480; y += 2)
        for (int x = 334; x < 434; x += 2) lit += img.at(x, y).r > 200 && img.at(x, y).b < 200;
    EXPECT_GT(lit, 20);
    // In 0.3 s a gravity of -100 pulls a spark down by only 0.5 * 100 * 0.09 = 4.5, far less than
    // the 60 between the emitter and this stretch.
    for (int y = 300; y < 340; ++y) EXPECT_LT(img.at(384, y).r, 100) << y;  // none below (gravity is mild)

    for (int i = 0; i < 18; ++i) d.mainLoop(1.0 / 60);  // past 0.5 s
    EXPECT_FALSE(fx->isActive());
    // The clock is at 0.6 s, but emission stopped at about 0.5 s, hence some 50 sparks and not 60.
    // All are younger than 1 s, so none has gone.
    EXPECT_NEAR(static_cast<double>(fx->particleCount()), 51, 3);
    EXPECT_EQ(fx->parent(), scene);                     // the last sparks still fly
    for (int i = 0; i < 61; ++i) d.mainLoop(1.0 / 60);  // their lifespan of 1 s
    EXPECT_EQ(fx->particleCount(), 0u);
    // Removal waits for the last spark: the effect was inactive but still had its parent above.
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_EQ(logCount("spark"), 0);  // the texture was found under its bare name
}

TEST_F(Particles, SameSeedSameSparks)
{
    writeFile("sparks.plist", kSparks);
    writeSolid("spark.png", 8, 8, {255, 255, 255, 255});
    // Seeds before the effect is created, so that every random draw of the run follows from the
    // seed, and returns the pixels of the frame after 20 steps.
    auto run = [this](uint64_t seed) {
        Random::get().seed(seed);
        Scene* scene = Scene::create();
        ParticleSystem* fx = ParticleSystem::create("sparks.plist");
        fx->setPosition(384, 400);
        scene->addChild(fx);
        Director::get().runWithScene(scene);
        for (int i = 0; i < 20; ++i) Director::get().mainLoop(1.0 / 60);
        return frame().rgba;
    };
    auto a = run(7), b = run(7), c = run(8);
    EXPECT_TRUE(a == b);
    // A different seed must change the picture; otherwise two frames without sparks would pass the
    // check above.
    EXPECT_FALSE(a == c);
}

TEST_F(Particles, RadiusEmitterCirclesItsSourceAtTheRadiusOfTheFile)
{
    // Equal radii keep the sparks at one distance, and an angle of 0 with a variance of 180
    // spreads them round the whole circle. Start and finish colours are both opaque white, so a
    // spark's age does not dim it below the threshold used later.
    writeFile("ring.plist", plist(R"(
        <key>maxParticles</key><integer>60</integer>
        <key>particleLifespan</key><real>3</real>
        <key>emitterType</key><integer>1</integer>
        <key>angle</key><real>0</real><key>angleVariance</key><real>180</real>
        <key>maxRadius</key><real>100</real><key>minRadius</key><real>100</real>
        <key>rotatePerSecond</key><real>90</real>
        <key>startParticleSize</key><real>10</real>
        <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
        <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
        <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
        <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
        <key>textureFileName</key><string>spark.png</string>)"));
    writeSolid("spark.png", 8, 8, {255, 255, 255, 255});
    Scene* scene = Scene::create();
    ParticleSystem* fx = ParticleSystem::create("ring.plist");
    fx->setPosition(384, 512);
    scene->addChild(fx);
    Director::get().runWithScene(scene);
    // 90 frames are 1.5 s, half the lifespan in the file.
    for (int i = 0; i < 90; ++i) Director::get().mainLoop(1.0 / 60);
    Image img = frame();
    keep(img, "particles-ring.png");
    // Lit pixels lie on the ring of radius 100 (spark size 10), none inside or out.
    int onRing = 0, elsewhere = 0;
    // The box reaches 150 from the source each way, 50 beyond the ring, so strays outside are
    // counted as well as those inside.
    for (int y = 362; y < 662; y += 2)
        for (int x = 234; x < 534; x += 2) {
            if (img.at(x, y).r < 128) continue;
            // Measured from the pixel's centre: pixel (484, 512) is about 100.5 away and counts as
            // on the ring. A square spark of size 10 reaches at most about 7.1 from its middle, at
            // a corner, so a tolerance of 9 covers it at any rotation.
            float r = std::hypot(x + 0.5f - 384, y + 0.5f - 512);
            (std::fabs(r - 100) < 9 ? onRing : elsewhere)++;
        }
    // Without this an empty frame would pass, as it has nothing elsewhere either.
    EXPECT_GT(onRing, 100);
    EXPECT_EQ(elsewhere, 0);
}
