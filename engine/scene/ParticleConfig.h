// A particle effect's description, read from an XML property list: a <dict> of
// <key>s, each followed by its value (<real>, <integer>, <string>, <true/>,
// <false/>). Keys that are absent keep the defaults below; unknown keys are
// ignored, so files written by particle editors load as they are.
//
// How to use, in order:
//   ParticleConfig c;
//   if (!parseParticleConfig(xmlText, c)) { ... the file is unusable ... }
//
// A file is refused (false, `out` unspecified) when the XML does not parse, the
// root is not a property list <dict>, a known key holds a value of the wrong
// type or NaN, or a blend factor is not a GL factor. A number outside its sane
// range (a lifespan under 0.1 s, a particle count below 0 or above
// kMostParticles, a colour past 1, 1e999, ...) is clamped into it and the
// first such key is kept in `clamped`, for one log line.
#pragma once
#include <string>

#include "engine/Backend.h"
#include "engine/core/Types.h"

namespace lum {

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // 0 ... 1
};

struct ParticleConfig {
    enum class Emitter { Gravity = 0, Radius = 1 };
    static constexpr int kMaxParticles = 10000;
    static constexpr int kMostParticles = 1000;

    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1 for ever
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    Emitter emitter = Emitter::Gravity;
    Vec2 sourcePosition, sourcePositionVariance;

    // gravity emitter
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;

    // radius emitter: particles circle the source, from maxRadius to minRadius
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1: keeps the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    ParticleColor startColor, startColorVariance, finishColor, finishColorVariance;

    BlendFunc blend = kBlendNormal;
    std::string textureFileName;
    std::string clamped;  // the first key whose value was brought into range ("" when none)
};

// Never throws.
bool parseParticleConfig(const std::string& xml, ParticleConfig& out);

}  // namespace lum
