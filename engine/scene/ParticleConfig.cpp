// The property-list reader of particle descriptions (see ParticleConfig.h).
// Numbers may come as <real>, <integer> or a <string> holding a number, as
// editors write all three.
#include "engine/scene/ParticleConfig.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace lum {

namespace {

// The whole text must be one number (surrounding blanks allowed). One too
// large for a double (1e999, inf) counts as infinite and is clamped like any
// other out of range; NaN is no number.
bool parseNumber(const char* text, double& out)
{
    // Both text readers below end here, so this decides what counts as a number. On failure out is
    // left untouched.
    if (!text) return false;
    char* end = nullptr;
    // strtod skips leading blanks by itself, so only the trailing ones need the loop below. Its
    // end pointer tells how far the number reached.
    double v = std::strtod(text, &end);
    // Nothing was converted: the text is empty, blank or starts with something else, such as
    // "abc".
    if (end == text) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Anything left after the blanks spoils the value: "12 " passes, "12px" stops at the p and
    // fails.
    if (*end != '\0' || std::isnan(v)) return false;
    out = v;
    return true;
}

bool numberValue(const pugi::xml_node& v, double& out)
{
    // The tag is only a gate: the text is parsed the same way under all three, so
    // <integer>1.5</integer> gives 1.5. An empty element has empty text and is refused.
    std::string_view name = v.name();
    if (name == "real" || name == "integer" || name == "string") return parseNumber(v.child_value(), out);
    return false;
}

// Takes the <true/> and <false/> elements, or a number where anything but 0 is true:
// <integer>1</integer> is true and <string>0</string> false. <string>true</string> is refused,
// because the word is no number.
bool boolValue(const pugi::xml_node& v, bool& out)
{
    std::string_view name = v.name();
    if (name == "true" || name == "false") {
        out = name == "true";
        return true;
    }
    double d = 0;
    if (!numberValue(v, d)) return false;
    out = d != 0;
    return true;
}

bool isBlendFactor(double v, bool source)
{
    constexpr uint32_t kSrcAlphaSaturate = 0x0308;
    // Must come before the cast, since converting a double that does not fit into uint32_t is
    // undefined. Infinity equals its own floor and is stopped by the upper bound.
    if (v != std::floor(v) || v < 0 || v > 0xFFFF) return false;
    auto f = static_cast<uint32_t>(v);
    if (f == blend::kZero || f == blend::kOne) return true;
    // Relies on the colour and alpha factors having consecutive values, as they do in GL; zero and
    // one lie outside that run and are tested above.
    if (f >= blend::kSrcColor && f <= blend::kOneMinusDstColor) return true;
    return source && f == kSrcAlphaSaturate;  // GLES2 allows it for the source only
}

}  // namespace

bool parseParticleConfig(const std::string& xml, ParticleConfig& out)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare <dict> root is accepted too. pugixml returns a null node for a missing child, and
    // asking that for a child is harmless, so the chain above needs no check of its own.
    if (!dict) dict = doc.child("dict");
    if (!dict) return false;

    // Filled here and moved to out only at the end, so a refusal halfway never hands over a mix of
    // old and new values. Keys that are absent keep the defaults it starts with.
    ParticleConfig c;
    // Each value's sane range: a file past it (an editor's slip, a hostile
    // file) would make thousands of particles a frame or cover the screen.
    struct NumberKey {
        const char* key;
        // Points into the local c, so the table is of use only during this call.
        float* dst;
        float min, max;
    };
    // A plain float key needs just a row here. The lower limit of -1 for duration and
    // finishParticleSize keeps their special value reachable; a duration of -5 therefore becomes
    // -1 and emits for ever.
    const NumberKey numbers[] = {
        {"duration", &c.duration, -1, 3600},
        {"particleLifespan", &c.lifespan, 0.1, 60},
        {"particleLifespanVariance", &c.lifespanVariance, 0, 60},
        {"angle", &c.angle, -3600, 3600},
        {"angleVariance", &c.angleVariance, -3600, 3600},
        {"sourcePositionx", &c.sourcePosition.x, -4096, 4096},
        {"sourcePositiony", &c.sourcePosition.y, -4096, 4096},
        {"sourcePositionVariancex", &c.sourcePositionVariance.x, -4096, 4096},
        {"sourcePositionVariancey", &c.sourcePositionVariance.y, -4096, 4096},
        {"gravityx", &c.gravity.x, -10000, 10000},
        {"gravityy", &c.gravity.y, -10000, 10000},
        {"speed", &c.speed, -10000, 10000},
        {"speedVariance", &c.speedVariance, -10000, 10000},
        {"radialAcceleration", &c.radialAcceleration, -10000, 10000},
        {"radialAccelVariance", &c.radialAccelVariance, -10000, 10000},
        {"tangentialAcceleration", &c.tangentialAcceleration, -10000, 10000},
        {"tangentialAccelVariance", &c.tangentialAccelVariance, -10000, 10000},
        {"maxRadius", &c.maxRadius, -4096, 4096},
        {"maxRadiusVariance", &c.maxRadiusVariance, -4096, 4096},
        {"minRadius", &c.minRadius, -4096, 4096},
        {"minRadiusVariance", &c.minRadiusVariance, -4096, 4096},
        {"rotatePerSecond", &c.rotatePerSecond, -3600, 3600},
        {"rotatePerSecondVariance", &c.rotatePerSecondVariance, -3600, 3600},
        {"startParticleSize", &c.startSize, 0, 1024},
        {"startParticleSizeVariance", &c.startSizeVariance, 0, 1024},
        {"finishParticleSize", &c.finishSize, -1, 1024},
        {"finishParticleSizeVariance", &c.finishSizeVariance, 0, 1024},
        {"rotationStart", &c.rotationStart, -3600, 3600},
        {"rotationStartVariance", &c.rotationStartVariance, -3600, 3600},
        {"rotationEnd", &c.rotationEnd, -3600, 3600},
        {"rotationEndVariance", &c.rotationEndVariance, -3600, 3600},
        {"startColorRed", &c.startColor.r, 0, 1},
        {"startColorGreen", &c.startColor.g, 0, 1},
        {"startColorBlue", &c.startColor.b, 0, 1},
        {"startColorAlpha", &c.startColor.a, 0, 1},
        {"startColorVarianceRed", &c.startColorVariance.r, 0, 1},
        {"startColorVarianceGreen", &c.startColorVariance.g, 0, 1},
        {"startColorVarianceBlue", &c.startColorVariance.b, 0, 1},
        {"startColorVarianceAlpha", &c.startColorVariance.a, 0, 1},
        {"finishColorRed", &c.finishColor.r, 0, 1},
        {"finishColorGreen", &c.finishColor.g, 0, 1},
        {"finishColorBlue", &c.finishColor.b, 0, 1},
        {"finishColorAlpha", &c.finishColor.a, 0, 1},
        {"finishColorVarianceRed", &c.finishColorVariance.r, 0, 1},
        {"finishColorVarianceGreen", &c.finishColorVariance.g, 0, 1},
        {"finishColorVarianceBlue", &c.finishColorVariance.b, 0, 1},
        {"finishColorVarianceAlpha", &c.finishColorVariance.a, 0, 1},
    };

    // Takes one key and its value per turn, among the direct children only: a nested <dict> or
    // <array> under an unknown key is stepped over whole. When a key appears twice, the later
    // value wins.
    for (pugi::xml_node k = dict.first_child(); k; k = k.next_sibling()) {
        if (k.type() != pugi::node_element) continue;
        if (std::strcmp(k.name(), "key") != 0) return false;  // a value without its key
        pugi::xml_node v = k.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        // The last key has no value after it.
        if (!v) return false;
        // A view into doc's own text, so it stays valid when k moves on.
        std::string_view key = k.child_value();
        k = v;  // the loop goes on after the value

        bool known = false;
        for (const auto& n : numbers) {
            if (key != n.key) continue;
            double d = 0;
            if (!numberValue(v, d)) return false;
            // Clamped as a double: a float would already be infinite past 3.4e38.
            if (d < n.min || d > n.max) {
                // For example, a speed of 1e999 arrives as infinity and leaves as 10000.
                d = std::clamp(d, static_cast<double>(n.min), static_cast<double>(n.max));
                if (c.clamped.empty()) c.clamped = n.key;
            }
            *n.dst = static_cast<float>(d);
            known = true;
            break;
        }
        if (known) continue;

        double d = 0;
        if (key == "maxParticles") {
            if (!numberValue(v, d)) return false;
            // The clamp also makes the int cast below defined, as infinity or 1e12 would not fit.
            if (d < 0 || d > ParticleConfig::kMostParticles) {
                d = std::clamp(d, 0.0, static_cast<double>(ParticleConfig::kMostParticles));
                if (c.clamped.empty()) c.clamped = "maxParticles";
            }
            // Drops the fraction: 12.7 gives 12, and 0.5 gives 0, with which ParticleSystem emits
            // nothing.
            c.maxParticles = static_cast<int>(d);
        } else if (key == "emitterType") {
            // Refused instead of clamped, because the number picks a kind of emitter and is not an
            // amount.
            if (!numberValue(v, d) || (d != 0 && d != 1)) return false;
            c.emitter = d == 0 ? ParticleConfig::Emitter::Gravity : ParticleConfig::Emitter::Radius;
        } else if (key == "blendFuncSource" || key == "blendFuncDestination") {
            bool source = key == "blendFuncSource";
            // The role matters: 776 (0x0308) passes as blendFuncSource but refuses the file as
            // blendFuncDestination.
            if (!numberValue(v, d) || !isBlendFactor(d, source)) return false;
            (source ? c.blend.src : c.blend.dst) = static_cast<uint32_t>(d);
        } else if (key == "rotationIsDir") {
            if (!boolValue(v, c.rotationIsDir)) return false;
        } else if (key == "textureFileName") {
            // Stricter than the numbers: only a <string> will do. An empty one is accepted, and
            // ParticleSystem then loads no picture. The text is kept whole; ParticleSystem::init
            // strips any folders from it.
            if (std::strcmp(v.name(), "string") != 0) return false;
            c.textureFileName = v.child_value();
        }
    }
    // No key is required, so an empty <dict> also succeeds, with zero particles and zero lifespan.
    out = std::move(c);
    return true;
}

}  // namespace lum
