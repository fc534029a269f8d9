// The shader, the buffers and the GL state last set.
#include "engine/backends/sdl/GlState.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstring>

namespace lum::sdl {

namespace {

// Builds the shader program and the quad index buffer, then turns vertices and commands into draw
// calls. The constructor needs a current GL context and leaves the program, both buffers and the
// vertex layout bound; target() and draw() rely on that and do not set them again. Textures,
// filters and blending are compared with what was recorded last, so a change made past this class
// would go unnoticed. Framebuffer switches pass through framebuffer(), which on llvmpipe waits for
// earlier drawing to finish.
const char* kVertexShader = R"(#version 100
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_col;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    v_uv = a_uv;
    v_col = a_col;
    gl_Position = vec4(a_pos * u_scale - 1.0, 0.0, 1.0);
}
)";

// Full precision where the GPU has it: measurably faster on Mesa's software
// rasteriser, and free on a phone's GPU.
const char* kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_col;
}
)";

// A failure is logged and the shader is returned all the same; linking then fails and is logged
// too.
GLuint compileShader(GLenum kind, const char* src)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        SDL_Log("renderer: shader does not compile: %s", log);
    }
    return s;
}

GLuint linkProgram()
{
    GLuint program = glCreateProgram();
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect only at linking, so they are bound before it; the constructor's vertex
    // layout counts on 0, 1 and 2.
    glBindAttribLocation(program, 0, "a_pos");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_col");
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) SDL_Log("renderer: shader program does not link");
    // Still attached, the shaders are only marked here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Two triangles a quad, for every quad a pass can hold.
std::vector<uint16_t> quadIndices()
{
    std::vector<uint16_t> idx(static_cast<size_t>(kMaxQuadsPerPass) * 6);
    for (int q = 0; q < kMaxQuadsPerPass; ++q) {
        // Quad 2 starts at vertex 8 and gives 8, 9, 10 and 10, 9, 11. The last quad, 16383, ends
        // at vertex 65535, the highest a 16-bit index can name.
        auto b = static_cast<uint16_t>(q * 4);
        uint16_t* p = &idx[static_cast<size_t>(q) * 6];
        // corners: bottom-left, bottom-right, top-left, top-right
        p[0] = b;
        p[1] = b + 1;
        p[2] = b + 2;
        p[3] = b + 2;
        p[4] = b + 1;
        p[5] = b + 3;
    }
    return idx;
}

// GLES2 takes an offset into the bound buffer as a pointer.
const void* offsetAt(size_t bytes)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

GlState::GlState()
{
    program_ = linkProgram();
    glUseProgram(program_);
    // glUniform calls act on the program in use, so this comes after glUseProgram. The sampler
    // reads unit 0, the one made active below.
    glUniform1i(glGetUniformLocation(program_, "u_tex"), 0);
    scaleLoc_ = glGetUniformLocation(program_, "u_scale");

    const std::vector<uint16_t> idx = quadIndices();
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
    // is bound first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetAt(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetAt(offsetof(Vertex, u)));
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offsetAt(offsetof(Vertex, r)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null name, as when GL has no answer, leaves the waiting off.
    finishOnSwitch_ = renderer && std::strstr(renderer, "llvmpipe");
}

GlState::~GlState()
{
    if (scratchFbo_) glDeleteFramebuffers(1, &scratchFbo_);
    if (scratchTexture_) glDeleteTextures(1, &scratchTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteProgram(program_);
}

GLuint GlState::newTexture(bool nearest)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    bind(t);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // GLES2 samples a texture whose sides are not powers of two only with clamped edges and no
    // mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // forget() leaves nearest_ alone, so an id reused after a nearest texture is corrected here.
    if (nearest) nearest_.insert(t);
    else nearest_.erase(t);
    return t;
}

void GlState::bind(GLuint texture)
{
    if (texture != bound_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound_ = texture;
    }
}

void GlState::forget(GLuint texture)
{
    // GL itself falls back to texture 0 when the bound one is deleted. Without this, bind() would
    // skip a new texture given the same id.
    if (bound_ == texture) bound_ = 0;
}

void GlState::framebuffer(GLuint fbo)
{
    // The wait comes before the bind, while the old framebuffer's drawing is still the current
    // one.
    if (fbo != fbo_ && finishOnSwitch_) glFinish();
    fbo_ = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void GlState::releaseDrawnTextures()
{
    if (!finishOnSwitch_) return;
    // Remembered because framebuffer() overwrites fbo_; the last line binds it again.
    const GLuint drawing = fbo_;
    if (!scratchFbo_) {
        scratchTexture_ = newTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &scratchFbo_);
        // Attaching acts on the bound framebuffer, so the new one is bound first.
        framebuffer(scratchFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scratchTexture_, 0);
    } else {
        framebuffer(scratchFbo_);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    framebuffer(drawing);
}

void GlState::target(GLuint fbo, int x, int y, int w, int h, float unitsX, float unitsY)
{
    framebuffer(fbo);
    glViewport(x, y, w, h);
    // The shader computes position * scale - 1. With 1280 units across, x = 0 lands at -1, 640 at
    // 0 and 1280 at 1, whatever the viewport's pixel size.
    glUniform2f(scaleLoc_, 2.0f / unitsX, 2.0f / unitsY);
}

void GlState::draw(const std::vector<Vertex>& verts, const std::vector<Command>& cmds, int& drawCalls, int& quads)
{
    // Replaces the buffer's whole store, so earlier draws keep the vertices they were issued with.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    for (const Command& c : cmds) {
        if (c.quads == 0) continue;  // a background covered whole
        bind(c.texture);
        // Filter parameters go to the bound texture, so this must follow bind().
        applyFilter(c.texture, c.nearest);
        applyBlend(c.blend);
        // Six indices a quad, two bytes each: 3 quads from quad 10 draw 18 indices from byte 120.
        glDrawElements(GL_TRIANGLES, c.quads * 6, GL_UNSIGNED_SHORT,
                       offsetAt(static_cast<size_t>(c.firstQuad) * 6 * sizeof(uint16_t)));
        drawCalls++;
        quads += c.quads;
    }
}

void GlState::applyBlend(const BlendState& b)
{
    if (blendKnown_ && b == blend_) return;
    if (b.off) {
        if (!blendKnown_ || !blend_.off) glDisable(GL_BLEND);
    } else {
        if (!blendKnown_ || blend_.off) glEnable(GL_BLEND);
        // While blending is off, blend_ takes over factors that were never sent to GL, so turning
        // it on again sends them anew. With the straight-alpha pair, alpha 0.5 over 0.5 gives 0.5
        // + 0.5 * 0.5 = 0.75; the plain pair would give 0.5.
        if (!blendKnown_ || blend_.off || blend_.src != b.src || blend_.dst != b.dst) {
            // Straight-alpha images accumulate alpha as ONE, ONE_MINUS_SRC_ALPHA;
            // any other pair applies to all four channels, as GL defines it.
            if (b.src == blend::kSrcAlpha && b.dst == blend::kOneMinusSrcAlpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else glBlendFunc(b.src, b.dst);
        }
    }
    blend_ = b;
    blendKnown_ = true;
}

void GlState::applyFilter(GLuint texture, bool nearest)
{
    // count() is 1 for a nearest texture and 0 for a linear one, so equality means the filter is
    // already right.
    if (nearest_.count(texture) == (nearest ? 1u : 0u)) return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (nearest) nearest_.insert(texture);
    else nearest_.erase(texture);
}

}  // namespace lum::sdl
