// Every interface the engine core needs from the outside world. The core never
// includes SDL, GL or a platform's headers (POSIX files aside: localFiles());
// a backend (engine/backends/*) implements these and the platform layer
// (desktop/, or the phone's glue) hands them to the core through Backends.
// The implementations, real and headless (backends/headless/); the director
// itself stands in inert ones (load, draw, play, call nothing) for a member it
// is not handed, and the local files for a missing file system:
//   Renderer        GL (sdl/)                        null renderer: sizes from PNG headers only
//   TextRasterizer  SDL_ttf (sdl/)                   none: headless runs use SDL_ttf, which needs no display
//   AudioDevice     SDL_mixer (sdl/)                 silent device
//   PlatformCalls   JNI (jni/)                       in-memory registry
//   LogSink         desktop log, logcat              nowhere, or standard error
//   FileSystem      local files, the APK's package   none (tests keep files in memory)
//                   (platform/LocalFiles, PackageFiles)
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace lum {

// --- files -------------------------------------------------------------------

enum class ReadResult { Ok, Missing, TooLarge, Failed };

struct FileInfo {
    bool exists = false;
    bool regular = false;  // a plain file, not a folder or a device
    uint64_t size = 0;
    bool folder = false;
};

// Why a write failed: the step ("create", "write", "sync", "replace", "rename")
// and the system's reason.
struct FileError {
    std::string step;
    std::string reason;
};

// Held while it lives: other processes' writers of the files in one folder
// wait for it (an advisory lock, so only writers that ask for it are held).
class FileLock {
public:
    virtual ~FileLock() = default;
};

// Every file the engine reads or writes: the settings store, particle
// descriptions and each asset load (pictures, fonts, sounds) in the backends.
// The desktop reads the disk; a phone serves its assets from the package.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The whole file into `out`. Missing only when there is no such file;
    // TooLarge (nothing read) past maxBytes.
    virtual ReadResult read(const std::string& path, std::string& out, size_t maxBytes) = 0;
    // At most the first `bytes` of the file into `out` (all of a shorter
    // one): a header, without reading the rest. Missing only when there is
    // no such file.
    virtual ReadResult readStart(const std::string& path, std::string& out, size_t bytes) = 0;
    virtual FileInfo info(const std::string& path) = 0;
    // Replaces the file with `data` so that a kill at any moment leaves either
    // the old or the new content, and the new one is on disk when it returns.
    virtual bool writeAtomically(const std::string& path, std::string_view data, FileError& error) = 0;
    virtual bool rename(const std::string& from, const std::string& to, FileError& error) = 0;
    // The file `path` names once its symlinks are followed ("" when a link
    // leads nowhere): what a write through the link must replace.
    virtual std::string resolve(const std::string& path) { return path; }
    // Removes what interrupted atomic writes of `path` left (a kill between
    // the temporary file and the rename): only regular files named as this
    // file system names its own temporaries.
    virtual void removeLeftovers(const std::string& /*path*/) {}
    // Waits until no other process writes beside `path`, and keeps them
    // waiting until the lock goes: a read, merge and write under it sees
    // every write made before it. Null where the file system has no such lock.
    virtual std::unique_ptr<FileLock> lockWriters(const std::string& /*path*/) { return nullptr; }
};

// The device's own files (POSIX): the default of every Backends.
std::shared_ptr<FileSystem> localFiles();

// A backend that opens files reads them through the file system the director
// hands it with the rest of its set (local files until then).
class UsesFiles {
public:
    virtual ~UsesFiles() = default;
    // Virtual for a backend that hands its calls on to another one.
    virtual void useFiles(std::shared_ptr<FileSystem> f) { files_ = f ? std::move(f) : localFiles(); }

protected:
    FileSystem& files() const { return *files_; }
    const std::shared_ptr<FileSystem>& sharedFiles() const { return files_; }

private:
    std::shared_ptr<FileSystem> files_ = localFiles();
};

// --- drawing ---------------------------------------------------------------

// GL blend factors by value, so the core needs no GL header.
namespace blend {
inline constexpr uint32_t kZero = 0;
inline constexpr uint32_t kOne = 1;
inline constexpr uint32_t kSrcColor = 0x0300;
inline constexpr uint32_t kOneMinusSrcColor = 0x0301;
inline constexpr uint32_t kSrcAlpha = 0x0302;
inline constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
inline constexpr uint32_t kDstAlpha = 0x0304;
inline constexpr uint32_t kOneMinusDstAlpha = 0x0305;
inline constexpr uint32_t kDstColor = 0x0306;
inline constexpr uint32_t kOneMinusDstColor = 0x0307;
}  // namespace blend

struct BlendFunc {
    uint32_t src = blend::kSrcAlpha;
    uint32_t dst = blend::kOneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};
// Straight-alpha images ("normal" blending; alpha accumulates as ONE, ONE_MINUS_SRC_ALPHA).
inline constexpr BlendFunc kBlendNormal{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
// Premultiplied content such as a render target's texture.
inline constexpr BlendFunc kBlendPremultiplied{blend::kOne, blend::kOneMinusSrcAlpha};
// The eraser: dst *= (1 - src.a) on all four channels.
inline constexpr BlendFunc kBlendErase{blend::kZero, blend::kOneMinusSrcAlpha};

// A texture known to the renderer. id 0 means "none": nothing is drawn.
// A region of a shared page (atlas) is addressed by its uv rectangle.
struct TextureInfo {
    uint32_t id = 0;
    int width = 0, height = 0;             // pixel size of the region
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the top row of the image
    explicit operator bool() const { return id != 0; }
};

// One textured quad in window (or target) pixels, corners in the order
// bottom-left, bottom-right, top-left, top-right; uv per corner.
struct QuadVertex {
    float x, y, u, v;
};
struct Quad {
    QuadVertex v[4];
    Color4 color;  // tint rgb and opacity: source = texel * color / 255
};
// The box a quad's corners span, however it is turned.
struct QuadBounds {
    float x0, y0, x1, y1;
};
inline QuadBounds boundsOf(const QuadVertex (&v)[4])
{
    return {std::min({v[0].x, v[1].x, v[2].x, v[3].x}), std::min({v[0].y, v[1].y, v[2].y, v[3].y}),
            std::max({v[0].x, v[1].x, v[2].x, v[3].x}), std::max({v[0].y, v[1].y, v[2].y, v[3].y})};
}

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    // The pixels the frame shaded (window and render targets) over the
    // window's pixels: 1 paints each pixel once.
    double overdraw = 0;
    double frameMs = 0;
    // Presents that showed a new picture, and frames that changed nothing and
    // were neither drawn nor shown.
    long long framesShown = 0, framesSkipped = 0;
    // With the renderer's frame check on: frames compared against the whole
    // frame drawn afresh, and the largest channel difference found.
    long long framesChecked = 0;
    int worstDifference = 0;
};

// Past this a picture file is not read: no texture a phone takes is that large.
inline constexpr size_t kMaxImageFileBytes = size_t(1) << 28;
// The largest side of a picture taken as a texture: what every phone holds.
inline constexpr int kMaxTextureSide = 4096;

// Why a picture gave no texture (the caller logs it).
enum class ImageFailure { None, Missing, Unreadable, TooLarge };

class Renderer : public UsesFiles {
public:
    ~Renderer() override = default;

    // Reads a PNG file (a full path) and decodes it (engine/backends/image). id 0
    // with the reason in `failure` when missing, damaged or past kMaxTextureSide;
    // the caller logs. Straight alpha, as in the file.
    virtual TextureInfo loadTexture(const std::string& path, ImageFailure& failure) = 0;
    // Pixels of a label or other generated image, RGBA8 straight alpha, top row first.
    virtual TextureInfo createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(const TextureInfo& t) = 0;

    // Off-screen targets of w x h RGBA8, premultiplied content. The returned
    // texture shows the target's pixels (v0 top, as for images).
    virtual TextureInfo createRenderTarget(int width, int height) = 0;
    virtual void destroyRenderTarget(const TextureInfo& t) = 0;
    // Between begin and end, drawQuad draws into the target in its own pixels.
    virtual void beginTarget(const TextureInfo& target, bool clear, Color4 clearColor) = 0;
    virtual void endTarget() = 0;

    // The window frame: the design canvas (768 x 1024) is stretched to the window.
    virtual void beginFrame(Color4 clearColor) = 0;
    virtual void drawQuad(const TextureInfo& t, const Quad& q, BlendFunc blend) = 0;
    // A solid rectangle (fade transition, debug boxes); colour is straight alpha.
    virtual void drawRect(const Rect& r, Color4 color) = 0;
    // Ends the frame. Presenting is the window's job; a renderer that draws only
    // what changed holds the frame until then, and drawing after endFrame (the
    // desktop's banner strip) belongs to the same frame.
    virtual void endFrame() = 0;

    // The last frame's pixels at design size, RGBA8, top row first.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual RenderStats stats() const = 0;
    // False for the headless renderer that draws nothing (it still knows sizes).
    virtual bool drawsPixels() const = 0;
};

// --- text --------------------------------------------------------------------

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string fontPath;  // full path of a TrueType/OpenType file
    float size = 12;       // em in pixels
    float lineHeight = 0;  // 0: the font's own line height
    TextAlign align = TextAlign::Center;
    bool strikethrough = false;
    bool operator==(const TextStyle&) const = default;
};

// White text on transparent, top row first; the label's colour tints it.
struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class TextRasterizer : public UsesFiles {
public:
    ~TextRasterizer() override = default;
    // Size of the laid-out text ("\n" separates lines, each line laid out on its
    // own line height). False when the font cannot be opened.
    virtual bool measure(const TextStyle& style, const std::string& utf8, Size& out) = 0;
    virtual bool render(const TextStyle& style, const std::string& utf8, TextImage& out) = 0;
};

// --- sound -------------------------------------------------------------------

class AudioDevice : public UsesFiles {
public:
    ~AudioDevice() override = default;
    // Returns an id >= 0, or -1 when the file cannot be played (the core logs).
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    // Stops the one effect that playEffect returned `id` for; nothing when it has
    // ended already (its channel may play another effect by now).
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    // The gain of one playing effect (an id playEffect returned), 0 ... 1, in
    // place of the one it was played with: the platform side silences a sound
    // the family switched off while it plays. An id whose sound has ended
    // changes nothing audible.
    virtual void setEffectGain(int id, float gain) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    // The music's own gain, 0 ... 1 (1 until set), for every track from now on.
    virtual void setMusicGain(float gain) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
};

// --- platform side -------------------------------------------------------------

// Static methods of the app's platform classes, called by name with the
// signature "()V". False when the class or method cannot be found: nothing runs.
class PlatformCalls {
public:
    virtual ~PlatformCalls() = default;
    virtual bool callStaticVoid(const std::string& classPath, const std::string& method) = 0;
};

// Where platform log lines go (logcat, stderr, nowhere).
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const char* tag, const char* text) = 0;
};

// Everything the core is handed at start. Missing members get headless stand-ins.
struct Backends {
    std::shared_ptr<FileSystem> files;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextRasterizer> text;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<PlatformCalls> platform;
    std::unique_ptr<LogSink> log;
};

}  // namespace lum
