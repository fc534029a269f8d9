// A particle effect from an XML property list (bare file name in the asset
// folder), in the common keys of that format: gravity or radius emitter,
// lifespans, speeds, sizes and colours with variances, blend factors and a
// texture. The caller may set a duration; with auto-remove (the default) the
// system removes itself once it has stopped emitting and its last particle died.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace lum {

struct ParticleConfig;  // parsed property list (ParticleConfig.h)

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);
    explicit ParticleSystem(std::string file);
    ~ParticleSystem() override;
    bool init() override;

    // Seconds of emission; -1 emits for ever.
    void setDuration(float seconds);
    float duration() const;
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isActive() const { return active_; }
    size_t particleCount() const;

    void update(float dt) override;
    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Particles"; }
    std::string dumpContent() const override { return file_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    bool autoRemove_ = true;
    bool active_ = false;
};

}  // namespace lum
