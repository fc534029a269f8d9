// headless renderer: decodes every picture as the GL renderer does (so both
// take and refuse the same files, decoded once per distinct file) and keeps
// only its size; hands out texture
// and target ids; draws nothing (drawsPixels() is false) and has no pixels to
// read back. Counts quads so the statistics display has figures.
#include <zlib.h>

#include <map>

#include "engine/backends/headless/Headless.h"
#include "engine/backends/image/PngImage.h"

namespace lum::headless {

namespace {

class NullRenderer final : public Renderer {
public:
    TextureInfo loadTexture(const std::string& path, ImageFailure& failure) override
    {
        std::string bytes;
        failure = image::readPicture(files(), path, bytes);
        if (failure != ImageFailure::None) return {};
        // The same bytes decode the same way: each distinct file is decoded
        // once, however often a relaunch loads it again.
        auto key = std::make_pair(
            bytes.size(), crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        auto [it, fresh] = decoded_.try_emplace(key);
        if (fresh) {
            image::Picture picture;
            it->second = {image::decodePng(bytes, picture), picture.width, picture.height};
        }
        failure = it->second.failure;
        return failure == ImageFailure::None ? sized(it->second.width, it->second.height) : TextureInfo{};
    }
    TextureInfo createTexture(int width, int height, const uint8_t*) override { return sized(width, height); }
    void destroyTexture(const TextureInfo&) override {}
    TextureInfo createRenderTarget(int width, int height) override { return sized(width, height); }
    void destroyRenderTarget(const TextureInfo&) override {}
    void beginTarget(const TextureInfo&, bool, Color4) override {}
    void endTarget() override {}
    void beginFrame(Color4) override { frame_ = {}; }
    void drawQuad(const TextureInfo&, const Quad&, BlendFunc) override { ++frame_.quads; }
    void drawRect(const Rect&, Color4) override { ++frame_.quads; }
    void endFrame() override { last_ = frame_; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    RenderStats stats() const override { return last_; }
    bool drawsPixels() const override { return false; }

private:
    TextureInfo sized(int width, int height)
    {
        TextureInfo t;
        if (width <= 0 || height <= 0) return t;
        t.id = nextId_++;
        t.width = width;
        t.height = height;
        return t;
    }

    struct Decoded {
        ImageFailure failure = ImageFailure::None;
        int width = 0, height = 0;
    };
    std::map<std::pair<size_t, uLong>, Decoded> decoded_;  // by the file's length and CRC-32
    uint32_t nextId_ = 1;
    RenderStats frame_, last_;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace lum::headless
