// headless renderer: knows every picture's size from its PNG header and hands
// out texture and target ids; draws nothing (drawsPixels() is false) and has no
// pixels to read back. Counts quads so the statistics display has figures.
#include <cstring>

#include "engine/backends/headless/Headless.h"

namespace lum::headless {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger than any texture a phone takes; a bigger size is a damaged header.
constexpr uint32_t kMaxSide = 16384;

uint32_t readBE32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t crc32(const unsigned char* p, size_t n)
{
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

bool validDepth(unsigned colorType, unsigned depth)
{
    switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

// The size from a PNG's IHDR chunk: signature, chunk length 13, type, sane
// dimensions and bit depth, methods 0 and a matching CRC.
bool readPngSize(const std::string& file, int& width, int& height)
{
    const auto* h = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() < 33 || std::memcmp(h, kPngSignature, 8) != 0) return false;
    if (readBE32(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    uint32_t w = readBE32(h + 16), ht = readBE32(h + 20);
    if (w == 0 || ht == 0 || w > kMaxSide || ht > kMaxSide) return false;
    if (!validDepth(h[25], h[24]) || h[26] != 0 || h[27] != 0 || h[28] > 1) return false;
    if (crc32(h + 12, 17) != readBE32(h + 29)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(ht);
    return true;
}

class NullRenderer final : public Renderer {
public:
    TextureInfo loadTexture(const std::string& path) override
    {
        TextureInfo t;
        std::string file;
        if (files().read(path, file, kMaxImageFileBytes) == ReadResult::Ok && readPngSize(file, t.width, t.height))
            t.id = nextId_++;
        return t;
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

    uint32_t nextId_ = 1;
    RenderStats frame_, last_;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace lum::headless
