// What the headless runner stands on: picture sizes from PNG headers, a silent
// device that still fails like a real one, the platform registry behind the
// call-by-name facility, and the trace and log lines of sound and calls.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "desktop/Png.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "support/MemoryFiles.h"
#include "support/Scenario.h"

namespace {

namespace fs = std::filesystem;

struct TempDir : scenario::TempDir {
    TempDir() : scenario::TempDir("lumora-backends") {}
    std::string file(const std::string& name, const std::string& bytes) const
    {
        scenario::writeFile(path / name, bytes);
        return (path / name).string();
    }
};

// The trace of one test, as text; the director on headless backends.
struct Headless {
    char* buf = nullptr;
    size_t size = 0;
    // open_memstream keeps the addresses of buf and size, so these are declared before f and
    // already hold null and zero when it opens.
    FILE* f = open_memstream(&buf, &size);
    // Not owned: the platform backend moved into the director holds the object, so the pointer is
    // good only while those backends stay set.
    lum::headless::PlatformRegistry* registry = nullptr;
    Headless(const std::string& assets)
    {
        lum::Backends b;
        b.renderer = lum::headless::createNullRenderer();
        b.audio = lum::headless::createSilentAudio();
        auto r = std::make_unique<lum::headless::PlatformRegistry>();
        registry = r.get();
        b.platform = std::move(r);
        b.log = lum::headless::createNullLog();
        lum::Director::get().setBackends(std::move(b));
        lum::Director::get().setAssetRoot(assets);
        // Once-only lines said by an earlier test would otherwise be missing from this one's
        // trace.
        lum::resetLogOnce();
        lum::Trace::get().setSink(f);
    }
    ~Headless()
    {
        // The sink goes first so that nothing is traced into a closed stream. fclose updates buf
        // for the last time and leaves the buffer to the caller, so free has to come after it.
        lum::Trace::get().setSink(nullptr);
        std::fclose(f);
        std::free(buf);
        lum::Director::get().reset();
    }
    std::string trace()
    {
        // buf and size are only brought up to date by a flush or a close, and later writes may
        // move the buffer, so the text is copied out.
        std::fflush(f);
        return std::string(buf, size);
    }
};

// The headless renderer decodes as the window's does: only a whole, valid PNG
// of at most 4096 on a side gives a texture, and the reason is told apart.
TEST(RunnerBackends, NullRendererTakesWholeValidPngsOnly)
{
    TempDir dir;
    auto pngOf = [&](int w, int h) {
        std::vector<unsigned char> rgba(size_t(w) * h * 4, 0x80);
        std::string path = (dir.path / "made.png").string();
        EXPECT_TRUE(lumora::desktop::writePng(path, rgba, w, h));
        return scenario::readFile(path);
    };
    const std::string png = pngOf(37, 21);
    // Changes one byte of the 37 x 21 picture. In a PNG bytes 0 to 7 are the signature, 8 to 11
    // the first chunk's length (13), 12 to 15 its name, 16 to 23 the sides and 24 the bit depth;
    // the header's CRC ends at byte 32. So withByte(19, 38) makes the width 38 while the CRC still
    // fits 37.
    auto withByte = [&](size_t at, char v) {
        std::string s = png;
        s[at] = v;
        return s;
    };

    using F = lum::ImageFailure;
    struct Case {
        const char* name;
        std::string bytes;
        int w, h;
        F failure;
    };
    const Case cases[] = {
        {"good", png, 37, 21, F::None},
        {"4096 wide", pngOf(4096, 1), 4096, 1, F::None},
        {"4097 wide", pngOf(4097, 1), 0, 0, F::TooLarge},
        {"4097 high", pngOf(1, 4097), 0, 0, F::TooLarge},
        {"header only", png.substr(0, 33), 0, 0, F::Unreadable},
        {"pixel data cut short", png.substr(0, png.size() - 20), 0, 0, F::Unreadable},
        {"pixel data changed, CRC not", withByte(45, 0x33), 0, 0, F::Unreadable},
        {"cut in the header", png.substr(0, 32), 0, 0, F::Unreadable},
        {"bad signature", withByte(1, 'Q'), 0, 0, F::Unreadable},
        {"bad chunk length", withByte(11, 14), 0, 0, F::Unreadable},
        {"not IHDR first", withByte(12, 'i'), 0, 0, F::Unreadable},
        {"size changed, CRC not", withByte(19, 38), 0, 0, F::Unreadable},
        {"bad bit depth", withByte(24, 7), 0, 0, F::Unreadable},
        {"empty", "", 0, 0, F::Unreadable},
        {"text", "not a picture at all, just some text that is long enough", 0, 0, F::Unreadable},
    };
    auto r = lum::headless::createNullRenderer();
    uint32_t lastId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no row expects, so a load that leaves failure alone is caught, on
        // success too, where None has to be written.
        F failure = F::Missing;
        lum::TextureInfo t = r->loadTexture(dir.file(std::string(c.name) + ".png", c.bytes), failure);
        EXPECT_EQ(t.width, c.w);
        EXPECT_EQ(t.height, c.h);
        EXPECT_EQ(t.id != 0, c.w != 0);
        EXPECT_EQ(failure, c.failure);
        if (t.id) {
            EXPECT_GT(t.id, lastId);  // every texture its own id
            lastId = t.id;
        }
    }
    F failure = F::None;
    EXPECT_EQ(r->loadTexture((dir.path / "missing.png").string(), failure).id, 0u);
    EXPECT_EQ(failure, F::Missing);
    // Unlike the absent file above, a folder does exist, so the reason is Unreadable and not
    // Missing.
    EXPECT_EQ(r->loadTexture(dir.path.string(), failure).id, 0u);  // a folder
    EXPECT_EQ(failure, F::Unreadable);
    EXPECT_FALSE(r->drawsPixels());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(r->readPixels(px, w, h));
    EXPECT_EQ(r->createTexture(0, 5, nullptr).id, 0u);
    lum::TextureInfo target = r->createRenderTarget(768, 1024);
    EXPECT_NE(target.id, 0u);
    EXPECT_EQ(target.width, 768);
}

// A picture's size before it is loaded comes from its header alone: the first
// 24 bytes, never the whole file (a picture made in view, the room a load makes).
TEST(RunnerBackends, APicturesSizeIsReadFromItsHeaderAlone)
{
    TempDir dir;
    std::vector<unsigned char> rgba(37 * 21 * 4, 0x80);
    ASSERT_TRUE(lumora::desktop::writePng((dir.path / "made.png").string(), rgba, 37, 21));
    const std::string png = scenario::readFile((dir.path / "made.png").string());
    // The signature and IHDR's length, name and sides: nothing after them.
    auto header = [](uint32_t w, uint32_t h) {
        // The length 16 is given because the literal holds zero bytes: read as a C string it would
        // end after the 8 signature bytes.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // Highest byte first: 4097 becomes 0, 0, 16, 1. The two sides add 8 bytes to the 16, which
        // makes the 24 that sizeOf asks for.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
        return b;
    };
    auto files = std::make_shared<support::MemoryFiles>();
    // h supplies the asset root, the trace and the clean-up at the end. Its backends are replaced
    // just below by a set with files in memory, before the cache is asked for anything.
    Headless h("pkg");
    lum::Backends b;
    b.files = files;
    b.renderer = lum::headless::createNullRenderer();
    lum::Director::get().setBackends(std::move(b));

    struct Case {
        const char* file;
        std::optional<std::string> bytes;  // none: no such file
        std::optional<lum::Size> size;
    };
    // The limit of 4096 matches the renderer's and holds for either side, and a side of 0 is no
    // size at all. The cut header has 23 bytes, one short of what is needed.
    const Case cases[] = {
        {"whole.png", png, lum::Size{37, 21}},
        {"header.png", header(37, 21), lum::Size{37, 21}},
        {"4096-wide.png", header(4096, 1), lum::Size{4096, 1}},
        {"4097-wide.png", header(4097, 1), std::nullopt},
        {"4097-high.png", header(1, 4097), std::nullopt},
        {"zero-high.png", header(5, 0), std::nullopt},
        {"cut-in-header.png", header(37, 21).substr(0, 23), std::nullopt},
        {"not-ihdr.png", header(37, 21).replace(12, 1, "i"), std::nullopt},
        {"text.png", std::string("not a picture at all, just some text"), std::nullopt},
        {"missing.png", std::nullopt, std::nullopt},
    };
    lum::TextureCache& cache = lum::Director::get().textures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.bytes) files->files[std::string("pkg/") + c.file] = *c.bytes;
        EXPECT_EQ(cache.sizeOf(c.file), c.size);
    }
    EXPECT_EQ(cache.sizeOf("../whole.png"), std::nullopt);  // outside the folder: not even looked at
    EXPECT_TRUE(files->reads.empty());
    // Ten rows, ten start reads: the missing file was asked for once too, and ../whole.png added
    // none.
    EXPECT_EQ(files->startReads.size(), std::size(cases));
    for (const auto& [path, bytes] : files->startReads) EXPECT_EQ(bytes, 24u) << path;
}

TEST(RunnerBackends, LocalFilesReadAFilesStartAlone)
{
    TempDir dir;
    dir.file("ten.bin", "0123456789");
    dir.file("empty.bin", "");
    fs::create_directory(dir.path / "folder");
    struct Case {
        const char* file;
        size_t bytes;
        lum::ReadResult result;
        const char* content;
    };
    // An empty file is Ok with no bytes, while an absent one is Missing and a folder, which exists
    // but cannot be read as a file, is Failed.
    const Case cases[] = {
        {"ten.bin", 4, lum::ReadResult::Ok, "0123"},        {"ten.bin", 10, lum::ReadResult::Ok, "0123456789"},
        {"ten.bin", 64, lum::ReadResult::Ok, "0123456789"},  // a shorter file: all of it
        {"empty.bin", 24, lum::ReadResult::Ok, ""},         {"missing.bin", 24, lum::ReadResult::Missing, ""},
        {"folder", 24, lum::ReadResult::Failed, ""},
    };
    auto files = lum::localFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.bytes));
        std::string out = "stale";
        EXPECT_EQ(files->readStart((dir.path / c.file).string(), out, c.bytes), c.result);
        if (c.result == lum::ReadResult::Ok) {
            EXPECT_EQ(out, c.content);
        }
    }
}

TEST(RunnerBackends, EveryLoadAndTheSettingsGoThroughTheFileSystemHandedOver)
{
    TempDir dir;
    std::vector<unsigned char> rgba(12 * 7 * 4, 0xff);
    // writePng needs a path on disk. The loads under test use the copy put into pkg, below the
    // asset root that h sets.
    ASSERT_TRUE(lumora::desktop::writePng((dir.path / "pic.png").string(), rgba, 12, 7));
    auto pkg = std::make_shared<support::MemoryFiles>();
    pkg->files["pkg/pic.png"] = scenario::readFile((dir.path / "pic.png").string());
    // The test itself asks only for fire.plist. That this picture turns up in reads at the end
    // shows the particle system fetched its texture through the same files. The bytes are
    // pic.png's, as any valid picture will do.
    pkg->files["pkg/particle_glow.png"] = pkg->files["pkg/pic.png"];
    pkg->files["pkg/fire.plist"] = scenario::readFile(std::string(LUMORA_ASSETS_DIR) + "/fireworksParticles.plist");
    pkg->files["pkg/pop.mp3"] = "ID3 pretend mp3 bytes";
    pkg->files["data/settings.json"] = R"({"level": 3})";
    pkg->files["data/broken.json"] = "{";

    Headless h("pkg");
    lum::Backends b;
    b.files = pkg;
    b.renderer = lum::headless::createNullRenderer();
    b.audio = lum::headless::createSilentAudio();
    lum::Director::get().setBackends(std::move(b));

    lum::Sprite* pic = lum::Sprite::create("pic.png");
    EXPECT_EQ(pic->contentSize().width, 12);
    EXPECT_EQ(pic->contentSize().height, 7);
    lum::ParticleSystem* fire = lum::ParticleSystem::create("fire.plist");
    fire->update(0.5f);
    EXPECT_GT(fire->particleCount(), 0u);
    EXPECT_GE(lum::Audio::get().playEffect("pop.mp3"), 0);

    lum::Settings& store = lum::Settings::get();
    store.open("data/settings.json");
    EXPECT_EQ(store.getFloat("level"), 3.0f);
    store.setBool("done", true);
    // The new value is looked for in pkg only after flush has reported success; setBool alone is
    // not relied on to write.
    EXPECT_TRUE(store.flush());
    EXPECT_NE(pkg->files["data/settings.json"].find("\"done\": true"), std::string::npos);
    store.open("data/broken.json");
    // A file that will not parse leaves a .corrupt one beside it, and that too is written through
    // pkg.
    EXPECT_EQ(pkg->files.count("data/broken.json.corrupt"), 1u);
    store.open("");

    // Failed loads are logged with "asset:", so its absence means nothing loaded above was
    // reported missing or unplayable.
    EXPECT_EQ(h.trace().find("asset:"), std::string::npos) << h.trace();
    EXPECT_NE(std::find(pkg->reads.begin(), pkg->reads.end(), "pkg/particle_glow.png"), pkg->reads.end());
}

TEST(RunnerBackends, SoundsAreTracedAndUnplayableOnesLoggedOnce)
{
    TempDir dir;
    dir.file("pop_13.mp3", "ID3 pretend mp3 bytes");
    dir.file("empty.mp3", "");
    fs::create_directory(dir.path / "folder.mp3");
    Headless h(dir.path.string());
    lum::Audio& a = lum::Audio::get();
    EXPECT_GE(a.playEffect("pop_13.mp3"), 0);
    EXPECT_EQ(a.playEffect("missing.mp3"), -1);
    // Asked for twice on purpose: the play line is traced both times, the missing line only once.
    EXPECT_EQ(a.playEffect("missing.mp3"), -1);
    EXPECT_EQ(a.playEffect("empty.mp3"), -1);
    EXPECT_EQ(a.playEffect("folder.mp3"), -1);
    // A path that climbs out of the asset folder is refused and logged as missing, like an absent
    // file.
    EXPECT_EQ(a.playEffect("../outside.mp3"), -1);
    a.setEffectsVolume(0.25f);
    EXPECT_EQ(a.effectsVolume(), 0.25f);
    a.pauseAllEffects();
    a.resumeAllEffects();
    a.stopAllEffects();
    a.playBackgroundMusic("pop_13.mp3", true);
    a.playBackgroundMusic("gone.mp3", false);
    a.pauseBackgroundMusic();
    a.resumeBackgroundMusic();
    a.reset();
    // Failed sounds have a play line too, followed by the reason if that file has not been logged
    // yet. No frame is run, so every stamp stays at 0.000. The reset() before this adds no line.
    EXPECT_EQ(h.trace(),
              "[0.000] sfx play pop_13.mp3\n"
              "[0.000] sfx play missing.mp3\n"
              "[0.000] log lumora: asset: missing missing.mp3\n"
              "[0.000] sfx play missing.mp3\n"
              "[0.000] sfx play empty.mp3\n"
              "[0.000] log lumora: asset: unplayable empty.mp3\n"
              "[0.000] sfx play folder.mp3\n"
              "[0.000] log lumora: asset: unplayable folder.mp3\n"
              "[0.000] sfx play ../outside.mp3\n"
              "[0.000] log lumora: asset: missing ../outside.mp3\n"
              "[0.000] sfx volume 0.25\n"
              "[0.000] sfx pause-all\n"
              "[0.000] sfx resume-all\n"
              "[0.000] sfx stop-all\n"
              "[0.000] music play pop_13.mp3 loop=1\n"
              "[0.000] music play gone.mp3 loop=0\n"
              "[0.000] log lumora: asset: missing gone.mp3\n"
              "[0.000] music pause\n"
              "[0.000] music resume\n");
}

TEST(RunnerBackends, StoppingOneSoundTracesThatSoundOnly)
{
    TempDir dir;
    dir.file("click.mp3", "ID3 pretend mp3 bytes");
    dir.file("words.mp3", "ID3 pretend mp3 bytes");
    Headless h(dir.path.string());
    lum::Audio& a = lum::Audio::get();
    const int click = a.playEffect("click.mp3");
    const int words = a.playEffect("words.mp3");
    ASSERT_GE(click, 0);
    ASSERT_GE(words, 0);
    EXPECT_NE(click, words);
    a.stopEffect(words);
    a.stopEffect(words);                        // already stopped: nothing more
    // playEffect returns -1 here, so stopEffect must accept that id and do nothing; the play and
    // missing lines are still traced.
    a.stopEffect(a.playEffect("missing.mp3"));  // never played: nothing to stop
    const int again = a.playEffect("words.mp3");
    a.stopAllEffects();
    a.stopEffect(again);  // stopped with all the others
    a.stopEffect(click);
    a.reset();
    // Of the five stopEffect calls only the first leaves a line, since the others name a sound
    // that is no longer playing or never was.
    EXPECT_EQ(h.trace(),
              "[0.000] sfx play click.mp3\n"
              "[0.000] sfx play words.mp3\n"
              "[0.000] sfx stop words.mp3\n"
              "[0.000] sfx play missing.mp3\n"
              "[0.000] log lumora: asset: missing missing.mp3\n"
              "[0.000] sfx play words.mp3\n"
              "[0.000] sfx stop-all\n");
}

TEST(RunnerBackends, PlatformCallsFindRegisteredMethodsOnly)
{
    Headless h(".");
    int shown = 0;
    // shown is captured by reference, so it counts how often the method really ran: once, for the
    // single row that is found.
    h.registry->add("org/lumora/app/AppActivity", "showMore", [&] { ++shown; });
    struct Case {
        const char* cls;
        const char* method;
        bool found;
    };
    // Class and method must match in full and in case: showmore and the bare /AppActivity are not
    // found, nor is an unregistered method of a known class.
    const Case cases[] = {
        {"org/lumora/app/AppActivity", "showMore", true},
        {"org/lumora/app/AppActivity", "showmore", false},
        {"/AppActivity", "showMore", false},
        {"org/lumora/app/AppActivity", "cacheInterstitial", false},
        {"", "", false},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(lum::callStaticMethod(c.cls, c.method), c.found);
        expected += std::string("[0.000] call ") + c.cls + " " + c.method + (c.found ? " found\n" : " missing\n");
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(h.trace(), expected);
}

TEST(RunnerBackends, LogLinesAreFormattedWholeAndOnceLinesSaidOnce)
{
    Headless h(".");
    // At 3000 characters, a line cut at some smaller fixed length would show; the | that the
    // format puts after it proves the end survives.
    std::string longText(3000, 'x');
    lum::logPrint("main", "%s", "kestrel_android_app_init");
    // %2.0f rounds and pads to two places: 7.0 becomes a space and a 7, while 512.4 becomes 512,
    // wider than two and not cut.
    lum::logPrint(lum::kGameLogTag, "Pos_Btns[%d]=Vec2(POSX*%2.0f,POSY*%2.0f);", 3, 7.0, 512.4);
    lum::logPrint(lum::kGameLogTag, "%s|", longText.c_str());
    // The file name decides what counts as said: Setting_5.png is silent the second time even with
    // another reason, and Setting_6.png is new.
    lum::logOnce("asset", "missing", "Setting_5.png");
    lum::logOnce("asset", "unplayable", "Setting_5.png");  // the same file: said already
    lum::logOnce("asset", "missing", "Setting_6.png");
    EXPECT_EQ(h.trace(),
              "[0.000] log main: kestrel_android_app_init\n"
              "[0.000] log lumora: Pos_Btns[3]=Vec2(POSX* 7,POSY*512);\n"
              "[0.000] log lumora: " +
                  longText +
                  "|\n"
                  "[0.000] log lumora: asset: missing Setting_5.png\n"
                  "[0.000] log lumora: asset: missing Setting_6.png\n");
    // Five wide, zero-filled, one decimal: 3.14159 becomes 003.1. The long text has to come
    // through whole here as well.
    EXPECT_EQ(lum::formatString("%05.1f|%s", 3.14159, longText.c_str()), "003.1|" + longText);
}

}  // namespace
