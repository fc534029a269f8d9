// What an attacker would hand the game: paths that are no settings file,
// scripts that never end or never fit, values too large to read back or that
// would forge trace lines, images and particle files past any budget, touches
// far off the screen. Each gives its one expected line and exit status, within
// a bound of time and memory that only a runaway passes (it is killed there).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

namespace {

namespace fs = std::filesystem;
using scenario::repeat;
using scenario::writeFile;

// The selection's first button: its fireworks, then the stories.
const std::string kChooseFirst = "wait 1\n" + scenario::tap(target::selectionButton) + "wait 3\n";

// The memory ceiling sits well under the 1 GB that the 16384 x 16384 background needs once decoded
// to RGBA, so a run that decodes it in full fails here even if it finishes in time.
constexpr scenario::Limits kBounds{.seconds = 60, .peakMb = 600};

// Makes the case's files in `dir` and gives the arguments after the common ones.
using Setup = std::function<std::vector<std::string>(const fs::path& dir)>;

// One run of the game and what it must leave behind. Exit codes in the table follow a pattern: 2
// for a script or flag refused, 1 for a settings or trace path that cannot be used, 0 for a run
// that logs its line and carries on.
struct Hostile {
    const char* what;
    // Called once for the case, after its folder exists and before the game starts.
    Setup setup;
    int exitCode;
    // Matched as a substring, so a case can leave out the part of a message that holds the
    // temporary folder's path, as ": a folder, not a file" does.
    std::string line;            // in standard error or the trace
    std::string forbidden = {};  // nowhere in either
};

// The text is held until the setup is called, because the table of cases is built before there is
// a folder to write to. `more` goes after the script's own arguments.
Setup withScript(std::string text, std::vector<std::string> more = {})
{
    return [text = std::move(text), more = std::move(more)](const fs::path& dir) {
        writeFile(dir / "hostile.script", text);
        std::vector<std::string> args = {"--script", (dir / "hostile.script").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
}

// Seventeen values of 65,000 bytes: the seventeenth would take the file past 1 MiB.
std::string seventeenLargeValues()
{
    // Sixteen values come to 1,040,000 bytes, under the 1,048,576 of 1 MiB; the seventeenth makes
    // 1,105,000. Counting from 0, that one is v16, the name the expected log line carries. Each
    // line is about 65,019 bytes, so it stays below the 65,536-byte line limit and the script is
    // not refused before the store is tried.
    std::string script;
    for (int i = 0; i < 17; ++i)
        script += "setting v" + std::to_string(i) + " string " + std::string(65000, 'Z') + "\n";
    return script + "frames 1\n";
}

// A valid black-and-white PNG (one bit a pixel, so the file stays small):
// a 16384 x 16384 one is about 33 KB, and 1 GB once decoded to RGBA.
std::string bitmapPng(uint32_t side)
{
    // PNG integers are stored most significant byte first: 16384 is 0x4000 and goes out as 00 00
    // 40 00.
    auto be32 = [](std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    // The length counts the data alone, while the checksum covers the type and the data. IEND,
    // with no data, has length 0 and a checksum over its four letters.
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, static_cast<uint32_t>(
                      ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    // Each row is one filter byte and then eight pixels to a byte, rounded up: for a side of 16384
    // that is 1 + 2048 = 2049 bytes, about 33.6 MB in all. The side is widened first so that the
    // product is not worked out in 32 bits.
    std::string raw(size_t(side) * (1 + (side + 7) / 8), '\0');  // filter 0, black rows
    // packedSize goes in as the room available, the worst case for this input, and comes back as
    // the bytes really used. The string must be cut to that, or IDAT would end in leftover zero
    // bytes.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    std::string ihdr;
    be32(ihdr, side);
    be32(ihdr, side);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// The build's assets with one file replaced, and the arguments that use them.
// "@DIR@" in the script is the case's folder.
Setup withAsset(const std::string& name, const std::string& bytes, std::string script, const std::string& scene)
{
    // The lambda is mutable because it fills in the script in place. The folder's path is known
    // only at this point, when the setup is called.
    return [=](const fs::path& dir) mutable {
        for (size_t at; (at = script.find("@DIR@")) != std::string::npos;) script.replace(at, 5, dir.string());
        fs::create_directory(dir / "assets");
        // The replaced name gets no link: writing through one would overwrite the build's real
        // asset instead of making a file in the case's folder.
        for (const auto& e : fs::directory_iterator(LUMORA_ASSETS_DIR))
            if (e.path().filename() != name) fs::create_symlink(e.path(), dir / "assets" / e.path().filename());
        writeFile(dir / "assets" / name, bytes);
        writeFile(dir / "hostile.script", script);
        return std::vector<std::string>{"--assets", (dir / "assets").string(),        "--scene", scene,
                                        "--script", (dir / "hostile.script").string()};
    };
}

std::string halfOf(const fs::path& file)
{
    // The front half keeps the PNG's header, so the picture still announces its sides and the
    // damage shows up later, in the pixel data.
    std::string bytes = scenario::readFile(file);
    return bytes.substr(0, bytes.size() / 2);
}

// The fireworks of a choice on the selection screen with some values replaced.
std::string fireworksWith(const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string real = scenario::readFile(fs::path(LUMORA_ASSETS_DIR) / "fireworksParticles.plist");
    // Each pass searches the text as the last one left it, so values of a different length do not
    // upset later offsets. A key given here must be present in the file, with a value that has
    // text between an opening and a closing tag.
    for (const auto& [key, value] : values) {
        size_t k = real.find("<key>" + key + "</key>");
        // The 11 is the length of the key's opening and closing tags, 5 + 6; for maxParticles the
        // search starts 23 characters after k. From there it finds the value's opening tag and
        // steps past its end, so the replacement covers the text alone and the value keeps its
        // type.
        size_t open = real.find('>', real.find('<', k + key.size() + 11)) + 1;
        real.replace(open, real.find('<', open) - open, value);
    }
    return real;
}

// Made to live 1e-30 s ten thousand at a time.
std::string everlastingFireworks() { return fireworksWith({{"particleLifespan", "1e-30"}, {"maxParticles", "10000"}}); }

// The signature and a header of those sides, nothing after it.
std::string pngHeader(uint32_t width, uint32_t height)
{
    // The length 16 has to be given because the literal holds zero bytes, at which a plain C
    // string would stop: 8 of signature, 4 of chunk length (13) and 4 of chunk type.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    // Five bytes finish the header's 13, declaring 8-bit RGBA; the other four stand where the
    // checksum goes and are not computed. The file is 33 bytes long whatever sides it claims.
    return png + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

TEST(HostileInputs, EachGivesItsLineAndStaysWithinBounds)
{
    // 3e38 is just within a float's range, so it is accepted as a number, unlike the 1e39 of the
    // banner case, but arithmetic on it can easily overflow. The touch is lifted at 0 0, which is
    // the position the expected log line shows.
    const std::string stroke =
        "down 130 224\nframes 1\nmove 3e38 3e38\nframes 1\nmove 1e7 1e7\nframes 1\nup 0 0\nframes 1\n";
    const Hostile cases[] = {
        // Paths.
        {"settings: a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "store");
             return std::vector<std::string>{"--settings", (d / "store").string()};
         },
         1, ": a folder, not a file"},
        {"settings: a device node",
         [](const fs::path& d) {
             // A private null device where root may make one, a pipe elsewhere.
             fs::path node = d / "nd";
             // Either node serves, since neither is a regular file. A pipe nobody writes to makes
             // an ordinary open for reading wait, so the path has to be examined before it is
             // opened or the run lasts until the time bound.
             if (::mknod(node.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) ::mkfifo(node.c_str(), 0644);
             return std::vector<std::string>{"--settings", node.string()};
         },
         1, "/nd: not a regular file"},
        {"settings: a link to nothing",
         [](const fs::path& d) {
             fs::create_symlink(d / "gone", d / "link");
             return std::vector<std::string>{"--settings", (d / "link").string()};
         },
         1, "/link: a symlink to nothing"},
        {"script: /dev/zero",
         [](const fs::path&) {
             // The device reports no size and never ends, so the limit has to be applied while
             // reading, not from a size asked for beforehand.
             return std::vector<std::string>{"--script", "/dev/zero"};
         },
         2, "lumora: the script /dev/zero is larger than 4 MiB"},
        {"script: a folder",
         [](const fs::path& d) {
             return std::vector<std::string>{"--script", d.string()};
         },
         2, " is a folder"},
        {"trace: /dev/full", withScript("wait 1\n", {"--trace", "/dev/full", "--scene", "Level8"}), 1,
         "lumora: cannot write the trace /dev/full"},
        {"trace: in a folder that does not exist",
         [](const fs::path& d) {
             return std::vector<std::string>{"--trace", (d / "none" / "trace.txt").string()};
         },
         1, "/none/trace.txt: No such file or directory"},
        {"settings: in a folder that does not exist",
         [](const fs::path& d) {
             return std::vector<std::string>{"--settings", (d / "none" / "settings.json").string()};
         },
         1, "/none/settings.json: no folder "},
        {"settings: a file of exactly 1 MiB, larger as written back",
         [](const fs::path& d) {
             // The text around the value is 8 characters before and 2 after, hence the 10 taken
             // off to land on exactly 1,048,576 bytes.
             writeFile(d / "settings.json", "{\"big\":\"" + std::string((1 << 20) - 10, 'Y') + "\"}");
             return std::vector<std::string>{"--settings", (d / "settings.json").string()};
         },
         0, "log lumora: settings: too large settings.json moved aside"},
        // Flags.
        {"flag: --banner-scale 1e39", withScript("wait 0.1\n", {"--banner-scale", "1e39"}), 2,
         "lumora: --banner-scale: not a number a float can hold: 1e39"},
        // Scripts.
        {"script: an 80 KB line of 40,000 tokens", withScript("tap" + repeat(" 1", 40000) + "\n"), 2,
         "script:1: line longer than 65536 bytes"},
        {"script: 30,000 tokens on one line", withScript("tap" + repeat(" 1", 30000) + "\n"), 2,
         "script:1: tap: expected 2 arguments, got 30000"},
        {"script: 400,000 lines of frames 0", withScript(repeat("frames 0\n", 400000) + "dump\n"), 0,
         "scene StartScreen none"},
        {"script: 5 MB", withScript(repeat("frames 0\n", 600000)), 2, " is larger than 4 MiB"},
        {"script: frames 9223372036854775807", withScript("frames 9223372036854775807\n"), 2,
         "script:1: frames: more than an hour of frames (216000): 9223372036854775807"},
        {"script: wait 1e9", withScript("wait 1e9\n"), 2, "script:1: wait: longer than an hour: 1e9"},
        {"script: a NUL byte on a line", withScript(std::string("wait 0.1\0junk\n", 14)), 2,
         "script:1: a NUL byte in the line"},
        {"script: control bytes in a message", withScript("tap \x1b[2J 1\n"), 2,
         "script:1: tap: not a number: \\x1b[2J", "\x1b"},
        // Values.
        {"values: 17 of 65,000 bytes", withScript(seventeenLargeValues()), 0,
         "log lumora: settings: v16 not stored: the store would pass 1 MiB"},
        {"values: a package with a newline",
         withScript("wait 0.1\n", {"--package", "org/lumora/app\n[9.999] end", "--scene", "MainScreen"}), 0,
         "log lumora: kestrel package name org/lumora/app\\n[9.999] end/AppActivity", "\n[9.999] end"},
        // Images and particle files (the picture drawn on screen, in a window's renderer too).
        {"image: a 16384 x 16384 background",
         withAsset("MainScreen_Bg.png", bitmapPng(16384), "wait 0.5\nshot @DIR@/bg.png\n", "MainScreen"), 0,
         "log lumora: asset: too large MainScreen_Bg.png"},
        {"image: a background cut in its pixel data",
         withAsset("MainScreen_Bg.png", halfOf(fs::path(LUMORA_ASSETS_DIR) / "MainScreen_Bg.png"), "wait 0.5\n",
                   "MainScreen"),
         0, "log lumora: asset: unreadable MainScreen_Bg.png"},
        {"image: a PNG 2^31-1 wide",
         withAsset("MainScreen_Bg.png", pngHeader(0x7fffffff, 1), "wait 0.5\n", "MainScreen"), 0,
         "log lumora: asset: too large MainScreen_Bg.png"},
        {"font: a damaged TTF", withAsset("Station.ttf", std::string("\0\1\0\0garbage", 11), "wait 0.5\n", "Level1"), 0,
         "log lumora: asset: unreadable Station.ttf"},
        {"particles: a lifespan of 1e999 and a billion particles",
         withAsset("fireworksParticles.plist", fireworksWith({{"particleLifespan", "1e999"}, {"maxParticles", "1e9"}}),
                   kChooseFirst, "LevelScreen"),
         0, "log lumora: asset: clamped maxParticles in fireworksParticles.plist", "asset: unreadable"},
        {"particles: 10,000 living 1e-30 s",
         withAsset("fireworksParticles.plist", everlastingFireworks(), kChooseFirst, "LevelScreen"), 0,
         "log lumora: asset: clamped maxParticles in fireworksParticles.plist"},
        // Coordinates.
        {"coordinates: Level9 to 3e38 and 1e7", withScript(stroke, {"--scene", "Level9"}), 0,
         "log lumora: Img_Objects[1]=(Vec2(POSX* 0,POSY* 0));"},
        {"coordinates: Level8 from -3e38 to 3e38",
         withScript("down -3e38 -3e38\nframes 1\nmove 3e38 3e38\nframes 1\nup 3e38 3e38\nframes 1\n",
                    {"--scene", "Level8"}),
         0, "log lumora: Img_Colors[1]->setPosition(Vec2(POSX*768,POSY*1024));"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and kept until the end of the pass, as the trace is read from it
        // after the game has exited.
        scenario::TempDir dir("lumora-hostile");
        std::vector<std::string> args = {LUMORA_BINARY, "--headless"};
        std::vector<std::string> more = c.setup(dir.path);
        args.insert(args.end(), more.begin(), more.end());
        // Cases built by withAsset bring their own assets folder; the others get the build's.
        if (std::find(more.begin(), more.end(), "--assets") == more.end())
            args.insert(args.end(), {"--assets", LUMORA_ASSETS_DIR});
        // True when the case names no trace, so that this test picks the file and can read it
        // back. A case that does name one, such as /dev/full, is judged on standard error alone.
        bool ownTrace = std::find(more.begin(), more.end(), "--trace") == more.end();
        if (ownTrace) args.insert(args.end(), {"--trace", (dir.path / "trace.txt").string()});
        scenario::Process p = scenario::run(args, {}, kBounds);
        // A game that cannot be started ends the whole test, as the later cases would fare no
        // better. The checks below are not fatal, so one failing case does not hide the rest.
        ASSERT_TRUE(p.started) << p.startError;
        // Printed for passing cases too, so a run creeping towards its bounds can be noticed
        // before it reaches them.
        std::printf("hostile: %-42s exit %d, %4ld MB, %.2f s\n", c.what, p.exitCode, p.peakMb, p.seconds);
        EXPECT_EQ(p.overLimit, "") << "killed at the bound";
        EXPECT_EQ(p.exitCode, c.exitCode) << p.err;
        std::string seen = p.err + (ownTrace ? scenario::readFile(dir.path / "trace.txt") : "");
        // The failure message is cut at 4,000 characters because a trace can be very long; the
        // search itself covers the whole text.
        EXPECT_NE(seen.find(c.line), std::string::npos) << seen.substr(0, 4000);
        // An empty string is found at position 0 of any text, so without this test each case that
        // forbids nothing would fail.
        if (!c.forbidden.empty()) {
            // For the package with a newline, the raw newline followed by "[9.999] end" would read
            // as a trace line of its own. The expected line has a backslash and an n there
            // instead, which this search does not match.
            EXPECT_EQ(seen.find(c.forbidden), std::string::npos);
        }
    }
}

}  // namespace
