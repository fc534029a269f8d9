// The GL side of the renderer: its one shader (texel x colour), the streamed
// vertex buffer and the fixed index buffer, and the state last set (texture
// bound, each texture's filter, blending), so that a call that would change
// nothing is not made. GLES2 calls only, so the same code runs on a phone.
#pragma once
#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/Backend.h"

namespace lum::sdl {

inline constexpr int kMaxQuadsPerPass = 16384;  // 16-bit indices: 65536 vertices

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// Blending state of a draw: a factor pair, or off.
struct BlendState {
    uint32_t src = blend::kSrcAlpha, dst = blend::kOneMinusSrcAlpha;
    bool off = false;
    bool operator==(const BlendState&) const = default;
};

// One draw call: a run of quads of one texture and blend.
struct Command {
    GLuint texture;
    BlendState blend;
    bool nearest;  // sampled on texel centres: nearest filtering (see onTexelCentres)
    int firstQuad, quads;
};

class GlState {
public:
    GlState();
    ~GlState();
    GlState(const GlState&) = delete;
    GlState& operator=(const GlState&) = delete;

    // A new texture, bound, clamped at its edges, filtered linearly or nearest.
    GLuint newTexture(bool nearest = false);
    void bind(GLuint texture);
    // The texture is deleted: it is no longer bound.
    void forget(GLuint texture);
    // Draws into `fbo`, w x h pixels showing `unitsX` x `unitsY` canvas units.
    void target(GLuint fbo, int x, int y, int w, int h, float unitsX, float unitsY);
    // Binds `fbo` for drawing; see finishOnSwitch_.
    void framebuffer(GLuint fbo);
    // The vertices uploaded once, then one draw call per command; adds to the counts.
    void draw(const std::vector<Vertex>& verts, const std::vector<Command>& cmds, int& drawCalls, int& quads);
    // After the last drawing for a while (a shot read back headless): the
    // textures it drew from leave memory as soon as they are deleted, not at
    // the next drawing. On llvmpipe an empty clear of a scratch framebuffer
    // takes its scene up again (see finishOnSwitch_); nothing elsewhere.
    void releaseDrawnTextures();

private:
    void applyBlend(const BlendState& b);
    void applyFilter(GLuint texture, bool nearest);

    GLuint program_ = 0, vbo_ = 0, ibo_ = 0;
    GLint scaleLoc_ = -1;
    GLuint bound_ = 0;
    std::unordered_set<GLuint> nearest_;  // textures set to nearest filtering (all others linear)
    BlendState blend_;
    bool blendKnown_ = false;
    GLuint fbo_ = 0;
    GLuint scratchFbo_ = 0, scratchTexture_ = 0;  // 1 x 1, for releaseDrawnTextures
    // Mesa's llvmpipe bins each framebuffer's drawing into a "scene" and lets
    // go of the textures a scene drew from only when it takes that scene up
    // again, the first idle one in turn. A switch of framebuffer while the
    // last scene still rasterises opens another one, and after the render
    // target's screen is gone nothing opens it again: the pictures of that
    // frame stayed in memory for good (20 MB after the colouring screen).
    // Finished at each switch, one scene does all the work. A GPU driver
    // needs no such wait, so it is made on llvmpipe only.
    bool finishOnSwitch_ = false;
};

}  // namespace lum::sdl
