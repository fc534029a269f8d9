// Particle effects: emission, the gravity and radius emitters, drawing as one
// batch of quads. Particles stay where they were born when the emitter moves
// (they live in the parent's space); the emitter's own scale and rotation still
// shape them, so a firework at scale 0.5 is a half-size firework.
//
// Emission runs at maxParticles / lifespan particles a second, so a running
// effect holds about maxParticles particles. Every random draw goes through the
// game's one seeded generator, so a scripted run repeats exactly.
#include "engine/scene/ParticleSystem.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleConfig.h"

namespace lum {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr size_t kMaxFileBytes = 1 << 20;
float radians(float deg) { return deg * kPi / 180.0f; }
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
float rnd() { return Random::get().minus1to1(); }

std::string baseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Particle {
    Vec2 pos;          // relative to the emitter's origin at birth
    Vec2 birthOrigin;  // the emitter's origin in its parent's space at birth
    ParticleColor color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // gravity emitter
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius emitter
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

}  // namespace

struct ParticleSystem::Impl {
    bool loaded = false;
    ParticleConfig config;
    float duration = -1;
    float emitCounter = 0;
    float elapsed = 0;
    TextureCache::Use picture;
    TextureInfo texture;
    std::vector<Particle> particles;
};

ParticleSystem* ParticleSystem::create(const std::string& plistFile) { return makeNode<ParticleSystem>(plistFile); }

ParticleSystem::ParticleSystem(std::string file) : impl_(std::make_unique<Impl>()), file_(std::move(file)) {}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init()
{
    // A missing or unusable file leaves an empty node that removes itself at its
    // first update: the screen that asked for the effect carries on without it.
    scheduleUpdate();
    std::string path = Director::get().assetPath(file_);
    std::string text;
    // A description is a few kilobytes: a file this large is damaged, and
    // reading it would stall the screen.
    ReadResult read = path.empty() ? ReadResult::Missing : Director::get().files().read(path, text, kMaxFileBytes);
    if (read == ReadResult::TooLarge) {
        logOnce("asset", "too large", file_);
        return true;
    }
    if (read != ReadResult::Ok) {
        logOnce("asset", "missing", file_);
        return true;
    }
    if (!parseParticleConfig(text, impl_->config)) {
        logOnce("asset", "unreadable", file_);
        return true;
    }
    if (!impl_->config.clamped.empty()) logOnce("asset", "clamped " + impl_->config.clamped + " in", file_);
    impl_->loaded = true;
    impl_->duration = impl_->config.duration;
    impl_->particles.reserve(static_cast<size_t>(impl_->config.maxParticles));
    if (!impl_->config.textureFileName.empty()) {
        impl_->picture = Director::get().textures().use(baseName(impl_->config.textureFileName));
        impl_->texture = impl_->picture.texture();
    }
    active_ = true;
    return true;
}

void ParticleSystem::setDuration(float seconds) { impl_->duration = seconds; }
float ParticleSystem::duration() const { return impl_->duration; }
size_t ParticleSystem::particleCount() const { return impl_->particles.size(); }

void ParticleSystem::update(float dt)
{
    Impl& m = *impl_;
    const ParticleConfig& c = m.config;
    if (active_ && m.loaded && c.lifespan > 0 && c.maxParticles > 0) {
        const float interval = c.lifespan / static_cast<float>(c.maxParticles);
        if (m.particles.size() < static_cast<size_t>(c.maxParticles)) m.emitCounter += dt;
        const Vec2 origin = nodeToParentTransform().apply({0, 0});
        while (m.particles.size() < static_cast<size_t>(c.maxParticles) && m.emitCounter > interval) {
            m.emitCounter -= interval;
            Particle p;
            p.timeToLive = std::fmax(0.0f, c.lifespan + c.lifespanVariance * rnd());
            if (p.timeToLive <= 0) continue;
            p.birthOrigin = origin;
            p.pos = {c.sourcePosition.x + c.sourcePositionVariance.x * rnd(),
                     c.sourcePosition.y + c.sourcePositionVariance.y * rnd()};
            ParticleColor s{clamp01(c.startColor.r + c.startColorVariance.r * rnd()),
                            clamp01(c.startColor.g + c.startColorVariance.g * rnd()),
                            clamp01(c.startColor.b + c.startColorVariance.b * rnd()),
                            clamp01(c.startColor.a + c.startColorVariance.a * rnd())};
            ParticleColor e{clamp01(c.finishColor.r + c.finishColorVariance.r * rnd()),
                            clamp01(c.finishColor.g + c.finishColorVariance.g * rnd()),
                            clamp01(c.finishColor.b + c.finishColorVariance.b * rnd()),
                            clamp01(c.finishColor.a + c.finishColorVariance.a * rnd())};
            const float t = p.timeToLive;
            p.color = s;
            p.deltaColor = {(e.r - s.r) / t, (e.g - s.g) / t, (e.b - s.b) / t, (e.a - s.a) / t};
            p.size = std::fmax(0.0f, c.startSize + c.startSizeVariance * rnd());
            if (c.finishSize != -1) {
                float end = std::fmax(0.0f, c.finishSize + c.finishSizeVariance * rnd());
                p.deltaSize = (end - p.size) / t;
            }
            p.rotation = c.rotationStart + c.rotationStartVariance * rnd();
            float rotEnd = c.rotationEnd + c.rotationEndVariance * rnd();
            p.deltaRotation = (rotEnd - p.rotation) / t;
            float a = radians(c.angle + c.angleVariance * rnd());
            if (c.emitter == ParticleConfig::Emitter::Gravity) {
                float speed = c.speed + c.speedVariance * rnd();
                p.dir = {std::cos(a) * speed, std::sin(a) * speed};
                p.radialAccel = c.radialAcceleration + c.radialAccelVariance * rnd();
                p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * rnd();
                // In double: atan2f rounds differently on arm64 and x86-64, atan2 does not.
                if (c.rotationIsDir)
                    p.rotation = -static_cast<float>(std::atan2(double{p.dir.y}, double{p.dir.x})) * 180.0f / kPi;
            } else {
                float start = c.maxRadius + c.maxRadiusVariance * rnd();
                float end = c.minRadius + c.minRadiusVariance * rnd();
                p.radius = start;
                p.deltaRadius = (end - start) / t;
                p.angle = a;
                p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVariance * rnd());
            }
            m.particles.push_back(p);
        }
        m.elapsed += dt;
        if (m.duration != -1 && m.duration < m.elapsed) active_ = false;
    } else if (m.loaded) {
        active_ = false;  // nothing could ever be emitted
    }

    for (size_t i = 0; i < m.particles.size();) {
        Particle& p = m.particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = m.particles.back();
            m.particles.pop_back();
            continue;
        }
        if (c.emitter == ParticleConfig::Emitter::Gravity) {
            Vec2 radial;
            float len = p.pos.length();
            if (len > 0) radial = p.pos * (1.0f / len);
            Vec2 tangential{-radial.y, radial.x};
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::fmax(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && m.particles.empty() && (autoRemove_ || !m.loaded) && parent()) {
        unscheduleUpdate();
        removeFromParent();  // may release this node: nothing after it
    }
}

void ParticleSystem::draw(Renderer& r, const Affine& world, uint8_t opacity)
{
    const Impl& m = *impl_;
    if (!m.texture || m.particles.empty()) return;
    const TextureInfo& t = m.texture;
    const Affine toLocal = nodeToParentTransform().inverse();
    const float op = opacity / 255.0f;
    auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    for (const Particle& p : m.particles) {
        Vec2 centre = toLocal.apply(p.birthOrigin) + p.pos;
        float h = p.size / 2;
        // Rotation is clockwise in degrees, as for nodes.
        float rad = -radians(p.rotation);
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        Vec2 ax{cs, sn}, ay{-sn, cs};
        Vec2 corners[4] = {centre - ax - ay, centre + ax - ay, centre - ax + ay, centre + ax + ay};
        Quad q;
        const float us[4] = {t.u0, t.u1, t.u0, t.u1};
        const float vs[4] = {t.v1, t.v1, t.v0, t.v0};
        for (int k = 0; k < 4; ++k) {
            Vec2 w = world.apply(corners[k]);
            q.v[k] = {w.x, w.y, us[k], vs[k]};
        }
        q.color = {byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * op)};
        r.drawQuad(t, q, m.config.blend);
    }
}

}  // namespace lum
