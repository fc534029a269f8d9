// The fuzz entry points (see FuzzTargets.h). They hold the properties each
// parser promises, so a fuzzer finds wrong answers as well as crashes.
#include "FuzzTargets.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "desktop/Script.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/scene/ParticleConfig.h"

namespace lumora::fuzz {

namespace {

bool finite(float v) { return std::isfinite(v); }

// A plain array rather than a std::string, because removeAssetFolder reads it during process exit,
// when the static string in assetFolder has already been destroyed.
char g_folder[4096];

void removeAssetFolder()
{
    // rmdir removes only an empty folder, so each file the harness writes there has to be in this
    // list. A name that was never written just makes unlink fail, which is ignored.
    for (const char* f : {"/spark.png", "/fuzz.plist"}) ::unlink((std::string(g_folder) + f).c_str());
    ::rmdir(g_folder);
}

// The asset folder the particle effect is read from, made once per process
// (and removed at its exit) with a picture the seed files name, so accepted
// effects are drawn too.
const std::string& assetFolder()
{
    static const std::string folder = [] {
        const char* t = std::getenv("TMPDIR");
        // mkdtemp overwrites the six X's in place, so the string must be writable and holds the
        // real folder name afterwards. An empty TMPDIR counts as unset.
        std::string pattern = std::string(t && *t ? t : "/tmp") + "/lumora-fuzz-XXXXXX";
        // The length is tested first, so no folder is made whose name g_folder could not hold:
        // 4095 characters plus the closing zero still fit.
        if (pattern.size() >= sizeof g_folder || !::mkdtemp(pattern.data())) std::abort();
        std::snprintf(g_folder, sizeof g_folder, "%s", pattern.c_str());
        // Registered inside the initializer, before the string's own destructor is, so at exit the
        // handler runs after that string is gone.
        std::atexit(removeAssetFolder);
        // A 4 x 4 PNG's signature and header chunk: all the headless renderer reads.
        static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                             13,   'I', 'H', 'D', 'R',  0,    0,    0,    4,    0,    0,
                                             0,    4,   8,   6,   0,    0,    0,    0xa9, 0xf1, 0x9e, 0x7e};
        if (std::FILE* f = std::fopen((pattern + "/spark.png").c_str(), "wb")) {
            std::fwrite(kPng, 1, sizeof kPng, f);
            std::fclose(f);
        }
        return pattern;
    }();
    return folder;
}

// The Director outlives a single input, so the backends are installed on the first accepted effect
// and kept for all later ones.
void useHeadlessEngine()
{
    static bool done = false;
    if (done) return;
    done = true;
    lum::Backends b;
    b.renderer = lum::headless::createNullRenderer();
    lum::Director::get().setBackends(std::move(b));
}

// Returns an empty string when the config holds its promises, else the text of the first broken
// one. Zero particles is a legal count.
std::string checkConfig(const lum::ParticleConfig& c)
{
    if (c.maxParticles < 0 || c.maxParticles > lum::ParticleConfig::kMaxParticles)
        return "particles: accepted " + std::to_string(c.maxParticles) + " particles";
    const float numbers[] = {c.duration,
                             c.lifespan,
                             c.lifespanVariance,
                             c.angle,
                             c.angleVariance,
                             c.sourcePosition.x,
                             c.sourcePosition.y,
                             c.gravity.x,
                             c.gravity.y,
                             c.speed,
                             c.speedVariance,
                             c.radialAcceleration,
                             c.tangentialAcceleration,
                             c.maxRadius,
                             c.minRadius,
                             c.rotatePerSecond,
                             c.startSize,
                             c.finishSize,
                             c.rotationStart,
                             c.rotationEnd,
                             c.startColor.r,
                             c.startColor.a,
                             c.finishColor.r,
                             c.finishColor.a};
    for (float v : numbers)
        if (!finite(v)) return "particles: accepted a number that is not finite";
    if (c.emitter != lum::ParticleConfig::Emitter::Gravity && c.emitter != lum::ParticleConfig::Emitter::Radius)
        return "particles: accepted an unknown emitter";
    return "";
}

}  // namespace

// A rejected input is a correct answer and returns no problem. An accepted one has its numbers
// checked before it is played, so the loop below can rely on maxParticles not being negative.
std::string particles(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    lum::ParticleConfig config;
    if (!lum::parseParticleConfig(text, config)) return "";
    if (std::string problem = checkConfig(config); !problem.empty()) return problem;

    // Played as a screen plays it: from the asset folder, for a few seconds in
    // frames and once in one long step (a stall), then drawn.
    useHeadlessEngine();
    lum::Director& d = lum::Director::get();
    d.setAssetRoot(assetFolder());
    // The node is created by file name, so the same bytes are written out first; "wb" drops
    // whatever the previous input left.
    if (std::FILE* f = std::fopen((assetFolder() + "/fuzz.plist").c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Declared outside the block so that it survives it, while both references are dropped at the
    // closing brace, before the pool is drained.
    std::string problem;
    {
        lum::Ref<lum::Node> parent(lum::Node::create());
        lum::Ref<lum::ParticleSystem> ps(lum::ParticleSystem::create("fuzz.plist"));
        if (!ps) return "particles: no node for an accepted file";
        parent->addChild(ps.get());
        // 119 steps of 1/60 s and one of 3 s make about 5 s of play. The loop ends early once the
        // effect has left its parent; ps still holds the node, so asking it for its parent stays
        // valid.
        for (int frame = 0; frame < 120 && ps->parent(); ++frame) {
            ps->update(frame == 60 ? 3.0f : 1.0f / 60);
            if (ps->particleCount() > static_cast<size_t>(config.maxParticles)) {
                problem = "particles: more alive than maxParticles";
                // Leaves the loop instead of returning, so the cleanup after the block still runs.
                break;
            }
            // Draws at frames 0, 20, 40, 60, 80 and 100; the one at 60 comes straight after the
            // long step.
            if (frame % 20 == 0) ps->draw(d.renderer(), lum::Affine{}, 255);
        }
    }
    lum::AutoreleasePool::get().drain();
    // Every name the fuzzer makes up would stay in the cache and the log's memory.
    d.textures().clear();
    lum::resetLogOnce();
    return problem;
}

// Parses, serializes and parses again, then compares the values and not the text, so the input may
// be laid out differently from what the store writes.
std::string settings(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, lum::Settings::Value> values;
    if (!lum::Settings::parse(text, values)) return "";
    std::string again = lum::Settings::serialize(values);
    std::map<std::string, lum::Settings::Value> reread;
    if (!lum::Settings::parse(again, reread)) return "settings: the store's own file does not parse";
    if (reread != values) return "settings: written back, the file reads as other values";
    return "";
}

std::string script(const uint8_t* data, size_t size)
{
    using desktop::Command;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Counts one more than the newlines: "a\nb\n" gives 3, so a report on the empty line after the
    // last newline is in range.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    std::vector<Command> commands;
    desktop::ScriptError error;
    if (!desktop::parseScript(text, commands, error)) {
        if (error.line < 1 || error.line > lines) return "script: an error on line " + std::to_string(error.line);
        if (error.message.empty()) return "script: an error without a message";
        return "";
    }
    int last = 0;
    for (const Command& c : commands) {
        if (c.line <= last || c.line > lines) return "script: command on line " + std::to_string(c.line);
        last = c.line;
        using K = Command::Kind;
        switch (c.kind) {
        case K::Wait:
        case K::Frames:
            if (c.frames < 0) return "script: negative frames";
            break;
        // Checks the end point here, then falls through to share the start point check with the
        // single-point commands. Unlike a wait, which may last 0 frames, a drag needs at least
        // one.
        case K::Drag:
            if (c.frames < 1) return "script: a drag without moves";
            if (!finite(c.x2) || !finite(c.y2)) return "script: a point that is not finite";
            [[fallthrough]];
        case K::Down:
        case K::Move:
        case K::Up:
        case K::Cancel:
        case K::Tap:
            if (!finite(c.x1) || !finite(c.y1)) return "script: a point that is not finite";
            break;
        case K::Key:
            if (c.key < 0 || c.key > (1 << 30)) return "script: key code " + std::to_string(c.key);
            break;
        case K::Setting:
            if (c.name.empty()) return "script: a setting without a key";
            // floatValue is looked at only when the type says Float.
            if (c.type == Command::ValueType::Float && !finite(c.floatValue))
                return "script: a float that is not finite";
            break;
        case K::Shot:
            // The size test must come first: on a name under four characters, size() - 4 would
            // wrap around and compare would throw. "a.png" is the shortest name that passes; a
            // bare ".png" does not.
            if (c.name.size() < 5 || c.name.compare(c.name.size() - 4, 4, ".png") != 0) return "script: shot " + c.name;
            break;
        case K::Background:
        case K::Foreground:
        case K::Dump:
            break;
        }
    }
    return "";
}

}  // namespace lumora::fuzz
