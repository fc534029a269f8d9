// The property-list reader of particle descriptions (see ParticleConfig.h).
// Numbers may come as <real>, <integer> or a <string> holding a number, as
// editors write all three.
#include "ParticleConfig.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace lum {

namespace {

// The whole text must be one finite number (surrounding blanks allowed).
bool parseNumber(const char* text, double& out)
{
    if (!text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool numberValue(const pugi::xml_node& v, double& out)
{
    std::string_view name = v.name();
    if (name == "real" || name == "integer" || name == "string") return parseNumber(v.child_value(), out);
    return false;
}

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
    if (v != std::floor(v) || v < 0 || v > 0xFFFF) return false;
    auto f = static_cast<uint32_t>(v);
    if (f == blend::kZero || f == blend::kOne) return true;
    if (f >= blend::kSrcColor && f <= blend::kOneMinusDstColor) return true;
    return source && f == kSrcAlphaSaturate;  // GLES2 allows it for the source only
}

}  // namespace

bool parseParticleConfig(const std::string& xml, ParticleConfig& out)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) return false;

    ParticleConfig c;
    struct NumberKey {
        const char* key;
        float* dst;
    };
    const NumberKey numbers[] = {
        {"duration", &c.duration},
        {"particleLifespan", &c.lifespan},
        {"particleLifespanVariance", &c.lifespanVariance},
        {"angle", &c.angle},
        {"angleVariance", &c.angleVariance},
        {"sourcePositionx", &c.sourcePosition.x},
        {"sourcePositiony", &c.sourcePosition.y},
        {"sourcePositionVariancex", &c.sourcePositionVariance.x},
        {"sourcePositionVariancey", &c.sourcePositionVariance.y},
        {"gravityx", &c.gravity.x},
        {"gravityy", &c.gravity.y},
        {"speed", &c.speed},
        {"speedVariance", &c.speedVariance},
        {"radialAcceleration", &c.radialAcceleration},
        {"radialAccelVariance", &c.radialAccelVariance},
        {"tangentialAcceleration", &c.tangentialAcceleration},
        {"tangentialAccelVariance", &c.tangentialAccelVariance},
        {"maxRadius", &c.maxRadius},
        {"maxRadiusVariance", &c.maxRadiusVariance},
        {"minRadius", &c.minRadius},
        {"minRadiusVariance", &c.minRadiusVariance},
        {"rotatePerSecond", &c.rotatePerSecond},
        {"rotatePerSecondVariance", &c.rotatePerSecondVariance},
        {"startParticleSize", &c.startSize},
        {"startParticleSizeVariance", &c.startSizeVariance},
        {"finishParticleSize", &c.finishSize},
        {"finishParticleSizeVariance", &c.finishSizeVariance},
        {"rotationStart", &c.rotationStart},
        {"rotationStartVariance", &c.rotationStartVariance},
        {"rotationEnd", &c.rotationEnd},
        {"rotationEndVariance", &c.rotationEndVariance},
        {"startColorRed", &c.startColor.r},
        {"startColorGreen", &c.startColor.g},
        {"startColorBlue", &c.startColor.b},
        {"startColorAlpha", &c.startColor.a},
        {"startColorVarianceRed", &c.startColorVariance.r},
        {"startColorVarianceGreen", &c.startColorVariance.g},
        {"startColorVarianceBlue", &c.startColorVariance.b},
        {"startColorVarianceAlpha", &c.startColorVariance.a},
        {"finishColorRed", &c.finishColor.r},
        {"finishColorGreen", &c.finishColor.g},
        {"finishColorBlue", &c.finishColor.b},
        {"finishColorAlpha", &c.finishColor.a},
        {"finishColorVarianceRed", &c.finishColorVariance.r},
        {"finishColorVarianceGreen", &c.finishColorVariance.g},
        {"finishColorVarianceBlue", &c.finishColorVariance.b},
        {"finishColorVarianceAlpha", &c.finishColorVariance.a},
    };

    for (pugi::xml_node k = dict.first_child(); k; k = k.next_sibling()) {
        if (k.type() != pugi::node_element) continue;
        if (std::strcmp(k.name(), "key") != 0) return false;  // a value without its key
        pugi::xml_node v = k.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        if (!v) return false;
        std::string_view key = k.child_value();
        k = v;  // the loop goes on after the value

        bool known = false;
        for (const auto& n : numbers) {
            if (key != n.key) continue;
            double d = 0;
            if (!numberValue(v, d) || std::fabs(d) > 3.0e38) return false;
            *n.dst = static_cast<float>(d);
            known = true;
            break;
        }
        if (known) continue;

        double d = 0;
        if (key == "maxParticles") {
            if (!numberValue(v, d) || d < 0 || d > ParticleConfig::kMaxParticles) return false;
            c.maxParticles = static_cast<int>(d);
        } else if (key == "emitterType") {
            if (!numberValue(v, d) || (d != 0 && d != 1)) return false;
            c.emitter = d == 0 ? ParticleConfig::Emitter::Gravity : ParticleConfig::Emitter::Radius;
        } else if (key == "blendFuncSource" || key == "blendFuncDestination") {
            bool source = key == "blendFuncSource";
            if (!numberValue(v, d) || !isBlendFactor(d, source)) return false;
            (source ? c.blend.src : c.blend.dst) = static_cast<uint32_t>(d);
        } else if (key == "rotationIsDir") {
            if (!boolValue(v, c.rotationIsDir)) return false;
        } else if (key == "textureFileName") {
            if (std::strcmp(v.name(), "string") != 0) return false;
            c.textureFileName = v.child_value();
        }
    }
    out = std::move(c);
    return true;
}

}  // namespace lum
