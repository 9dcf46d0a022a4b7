/*
 * Turns batches of quads into GL calls, on the screen or into a texture, and runs shader filters
 * from one texture into another. A frame starts with beginFrame, goes through setTarget, drawQuads
 * and runFilter as needed, and closes with endFrame. Textures and filters carry their own GL
 * names, stamped with the generation of the renderer that made them; a name with an old stamp is
 * forgotten and made anew on next use. The target fields kept by beginFrame and setTarget give
 * drawQuads its projection and tell it when to drop quads.
 */
#include "platform/display/GLRenderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "platform/display/FragmentFilter.h"
#include "platform/display/TextureBase.h"
#include "platform/events/PlatformLog.h"
#include "platform/runtime/Runtime.h"

namespace platform {
namespace {

// Each GL renderer gets a new generation; names from an older one belong to
// a context that is gone and are never touched again.
std::uint64_t g_generation = 0;
// True between a renderer's construction and destruction. The destructor clears it without looking
// at the generation, so one renderer has to be gone before the next is made.
bool g_alive = false;

// aSlot travels as a varying, so the four vertices of a quad must carry the same slot; otherwise
// the value would slide across the quad and select several textures.
constexpr const char* MAIN_VS =
    "attribute vec2 aPosition;\n"
    "attribute vec2 aTexCoord;\n"
    "attribute vec4 aColor;\n"
    "attribute float aSlot;\n"
    "uniform mat4 uMVPMatrix;\n"
    "varying vec2 vTexCoord;\n"
    "varying vec4 vColor;\n"
    "varying float vSlot;\n"
    "void main() {\n"
    "  vTexCoord = aTexCoord;\n"
    "  vColor = aColor;\n"
    "  vSlot = aSlot;\n"
    "  gl_Position = uMVPMatrix * vec4(aPosition, 0.0, 1.0);\n"
    "}\n";

// GLSL ES gives fragment shaders no default float precision, so they do not compile without one.
// The guard hides the line from desktop compilers, which do not define GL_ES.
constexpr const char* PRECISION = "#ifdef GL_ES\nprecision mediump float;\n#endif\n";

// The fragment program for quads of `slots` textures: the vertex's slot picks
// the sampler through a chain of comparisons (GLSL ES 1.00 indexes sampler
// arrays only by constants). Mask shapes mark the stencil only where they
// are mostly opaque.
std::string quadFragment(int slots, bool mask) {
    std::string s = "varying vec2 vTexCoord;\nvarying vec4 vColor;\nvarying float vSlot;\n";
    if (slots == 1) {
        s += "uniform sampler2D uTexture;\nvec4 texel() { return texture2D(uTexture, vTexCoord); }\n";
    } else {
        for (int i = 0; i < slots; ++i) s += "uniform sampler2D uTexture" + std::to_string(i) + ";\n";
        s += "vec4 texel() {\n";
        // Stops one short of the last slot, which becomes the unconditional return below. With
        // three slots, 0 passes "< 0.5", 1 passes "< 1.5" and 2 falls through. The half steps
        // absorb small interpolation errors in vSlot.
        for (int i = 0; i + 1 < slots; ++i)
            s += "  if (vSlot < " + std::to_string(i) + ".5) return texture2D(uTexture" + std::to_string(i) +
                 ", vTexCoord);\n";
        s += "  return texture2D(uTexture" + std::to_string(slots - 1) + ", vTexCoord);\n}\n";
    }
    s += "void main() {\n  vec4 c = texel() * vColor;\n";
    // A discarded fragment leaves the stencil untouched. Alpha 127 of 255 (0.498) is dropped, 128
    // (0.502) counts as part of the shape.
    if (mask) s += "  if (c.a < 0.5) discard;\n";
    s += "  gl_FragColor = c;\n}\n";
    return s;
}

// Copies the input as it is, without vertex colour. runFilter falls back to it when a filter has
// no usable program, so the object still appears, unfiltered.
constexpr const char* COPY_FS =
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uTexture;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(uTexture, vTexCoord);\n"
    "}\n";

std::string withPrecision(const std::string& src) {
    // A plain text search, so the word "precision" anywhere in the source, even in a comment,
    // turns the prefix off. Sources with #version are left alone because that directive has to
    // come before other code.
    if (src.find("precision") != std::string::npos || src.find("#version") != std::string::npos) return src;
    return PRECISION + src;
}

// Returns the shader name, or 0 with the driver's message in `error`. The failed shader is deleted
// here, so callers only clean up what they got themselves.
unsigned compile(GLenum kind, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The static release() functions can be reached from destructors that run after the renderer or
// the runtime is gone; deleting names is only possible while both exist.
bool contextCurrent() { return g_alive && Runtime::current() != nullptr; }

} // namespace

GLRenderer::GLRenderer() {
    // Must come before any texture is bound, since bindTexture stamps names with this number.
    ++g_generation;
    g_alive = true;
    std::string error;
    if (!build(copy_, FragmentFilter::defaultVertexSource(), withPrecision(COPY_FS), error) ||
        !quadProgram(false, 1) || !quadProgram(true, 1)) {
        // `error` is filled only by the copy program; quadProgram logs its own failures. On this
        // path ok_ stays false and no buffers exist, so the caller has to check ok() before
        // drawing.
        if (!error.empty()) logError("display: " + error);
        return;
    }
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // A failed query leaves units at 0, which the clamp lifts to 1.
    slots_ = std::clamp(static_cast<int>(units), 1, MAX_TEXTURE_SLOTS);
    // A driver that cannot build the widest programs draws one texture a batch.
    if (slots_ > 1 && (!quadProgram(false, slots_) || !quadProgram(true, slots_))) slots_ = 1;
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    std::vector<GLushort> idx(static_cast<std::size_t>(MAX_QUADS) * 6);
    // The index pattern is the same for every batch, so it is built once. Vertices run top left,
    // top right, bottom left, bottom right; quad 1 gets 4, 5, 6 and 5, 7, 6. The last quad, 16382,
    // ends at index 65531, which still fits in 16 bits.
    for (int q = 0; q < MAX_QUADS; ++q) {
        const auto b = static_cast<GLushort>(q * 4);
        GLushort* p = &idx[static_cast<std::size_t>(q) * 6];
        p[0] = b, p[1] = static_cast<GLushort>(b + 1), p[2] = static_cast<GLushort>(b + 2);
        p[3] = static_cast<GLushort>(b + 1), p[4] = static_cast<GLushort>(b + 3), p[5] = static_cast<GLushort>(b + 2);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLushort)), idx.data(),
                 GL_STATIC_DRAW);
    // One opaque white texel: multiplied by the vertex colour it gives that colour, so untextured
    // quads can share the textured programs.
    white_ = std::make_unique<TextureBase>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    ok_ = true;
}

GLRenderer::~GLRenderer() {
    // White goes first, while g_alive is still true, because release() deletes names only then.
    // Without a current context the names are just abandoned.
    if (contextCurrent()) {
        white_.reset();
        for (auto& kind : quads_)
            for (Program& p : kind)
                if (p.id) glDeleteProgram(p.id);
        if (copy_.id) glDeleteProgram(copy_.id);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
    }
    white_.reset();
    g_alive = false;
}

// Compiles and links into `p`, shared by the quad, copy and filter programs. On failure p.id is 0,
// `error` holds the message and no shader or program is left behind.
bool GLRenderer::build(Program& p, const std::string& vs, const std::string& fs, std::string& error) {
    const unsigned v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    const unsigned f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    // Locations take effect at link time, so they are bound before it. drawBuffer relies on these
    // four numbers for every program; a name the shader lacks, such as aSlot in the copy program,
    // does no harm.
    glBindAttribLocation(p.id, 0, "aPosition");
    glBindAttribLocation(p.id, 1, "aTexCoord");
    glBindAttribLocation(p.id, 2, "aColor");
    glBindAttribLocation(p.id, 3, "aSlot");
    glLinkProgram(p.id);
    // Only flags the shaders: GL keeps them while they are attached and frees them with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log - 1, nullptr, log);
        error = std::string("program link: ") + log;
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    // A uniform that is absent or optimised away yields -1, which is why each location is tested
    // before use.
    p.mvp = glGetUniformLocation(p.id, "uMVPMatrix");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.textureSize = glGetUniformLocation(p.id, "uTextureSize");
    return true;
}

// Looks up the table first and builds on a miss; a mask program for 4 slots sits at quads_[1][3].
// A failure is remembered, so a broken shader is compiled and logged once rather than on every
// draw.
const GLRenderer::Program* GLRenderer::quadProgram(bool mask, int slots) {
    if (slots < 1 || slots > MAX_TEXTURE_SLOTS) return nullptr;
    const auto kind = static_cast<std::size_t>(mask ? 1 : 0), at = static_cast<std::size_t>(slots - 1);
    Program& p = quads_[kind][at];
    if (p.id) return &p;
    if (failed_[kind][at]) return nullptr;
    std::string error;
    if (!build(p, MAIN_VS, withPrecision(quadFragment(slots, mask)), error)) {
        failed_[kind][at] = true;
        logError("display: " + error);
        return nullptr;
    }
    // Sampler i reads texture unit i, for the program's life.
    glUseProgram(p.id);
    if (slots == 1) {
        if (p.texture >= 0) glUniform1i(p.texture, 0);
    } else {
        for (int i = 0; i < slots; ++i) {
            const GLint loc = glGetUniformLocation(p.id, ("uTexture" + std::to_string(i)).c_str());
            if (loc >= 0) glUniform1i(loc, i);
        }
        // Keeps useProgram from setting a single sampler here; the units assigned above stay as
        // they are.
        p.texture = -1;
    }
    return &p;
}

void GLRenderer::release(TextureBase& t) {
    auto& g = t.gl();
    // The same number in a newer context may name someone else's object, hence the generation
    // test. The record is cleared either way, so a later use starts afresh.
    if (g.context == g_generation && contextCurrent()) {
        if (g.framebuffer) glDeleteFramebuffers(1, &g.framebuffer);
        if (g.stencil) glDeleteRenderbuffers(1, &g.stencil);
        if (g.texture) glDeleteTextures(1, &g.texture);
    }
    g = {};
}

void GLRenderer::release(const FragmentFilter& f) {
    auto& g = f.gl();
    if (g.program && g.context == g_generation && contextCurrent()) glDeleteProgram(g.program);
    // Clears `failed` as well, so the program would be tried again if the filter were drawn once
    // more.
    g = {};
}

// Binds to whichever unit is active, uploading on first use; null stands for the white texel.
// Filter and wrap are remembered per texture, so GL is called only when they change.
bool GLRenderer::bindTexture(TextureBase* t, bool smoothing, bool repeat) {
    if (!t) t = white_.get();
    auto& g = t->gl();
    // Forgets names from an earlier context without deleting them.
    if (g.context != g_generation) g = {};
    if (!g.texture) {
        glGenTextures(1, &g.texture);
        g.context = g_generation;
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // No pending pixels means storage only, with undefined content: render targets take this
        // path and must be cleared or fully drawn before they are read.
        const auto& px = t->pendingPixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.empty() ? nullptr : px.data());
        t->releasePixels();
        // Zero matches no real filter or wrap mode, so both are set below. This matters because
        // GL's default minification filter needs mipmaps, and a texture without them does not
        // sample properly.
        g.minFilter = 0;
        g.wrap = 0;
    } else {
        glBindTexture(GL_TEXTURE_2D, g.texture);
    }
    const int filter = smoothing ? GL_LINEAR : GL_NEAREST;
    if (g.minFilter != filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        g.minFilter = filter;
    }
    // ES 2.0 repeats only textures whose sides are powers of two.
    const int wrap = repeat && t->isPowerOfTwo() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (g.wrap != wrap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.wrap = wrap;
    }
    return true;
}

bool GLRenderer::ensureTarget(TextureBase& t) {
    auto& g = t.gl();
    // The quick path binds nothing, while the creation path leaves the new framebuffer bound, so
    // callers bind the framebuffer themselves afterwards.
    if (g.framebuffer && g.context == g_generation) return true;
    // Creates the texture name and stamps the context, both needed before it can be attached.
    bindTexture(&t, true, false);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    glGenRenderbuffers(1, &g.stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, g.stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, t.width(), t.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Without a stencil, masks inside this target do not clip.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &g.stencil);
        g.stencil = 0;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logError("display: off-screen target not supported");
            return false;
        }
    }
    return true;
}

void GLRenderer::useProgram(const Program& p, int width, int height, bool flipY) {
    glUseProgram(p.id);
    const float sx = 2.f / static_cast<float>(width);
    const float sy = (flipY ? -2.f : 2.f) / static_cast<float>(height);
    // Column-major, mapping target pixels to clip space. At width 800, x 0 gives -1 and x 800
    // gives 1. With flipY, y 0 lands at the top of the screen; without it, y 0 lands on the
    // texture's first row, so a rendered texture is later sampled with v 0 as its top, like an
    // uploaded one.
    const float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, flipY ? 1.f : -1.f, 0, 1};
    if (p.mvp >= 0) glUniformMatrix4fv(p.mvp, 1, GL_FALSE, m);
    if (p.texture >= 0) glUniform1i(p.texture, 0);
}

// The factors expect colours already multiplied by alpha. Screen gives src + dst * (1 - src);
// Multiply gives src * dst + dst * (1 - alpha), so a fully transparent source, being all zero,
// leaves the target unchanged.
void GLRenderer::applyBlend(BlendMode m) {
    glEnable(GL_BLEND);
    switch (m) {
    case BlendMode::Add:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    case BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

void GLRenderer::applyStencil(StencilMode m, int ref) {
    if (m == StencilMode::Off) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // Only pixels already at `ref` pass, which makes masks nest: Increment at ref 0 marks the
    // outer shape 1, Increment at ref 1 marks the overlap with an inner shape 2, and Test at ref 2
    // draws there alone. Decrement at ref 2 takes the overlap back to 1.
    glStencilFunc(GL_EQUAL, ref, 0xff);
    if (m == StencilMode::Test) {
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    } else {
        glStencilOp(GL_KEEP, GL_KEEP, m == StencilMode::Increment ? GL_INCR : GL_DECR);
        // Mask shapes write to the stencil but must stay invisible.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
}

void GLRenderer::beginFrame(int width, int height, std::uint32_t rgb) {
    drawCalls_ = 0;
    targetFailed_ = false;
    screenW_ = width;
    screenH_ = height;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    targetW_ = width, targetH_ = height, targetIsTexture_ = false;
    // glClear obeys the scissor and the write masks, so these are reset first, or parts of the
    // last frame could survive.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    // Splits 0xRRGGBB: 0x336699 gives 0.2, 0.4, 0.6.
    glClearColor(static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
                 static_cast<float>(rgb & 255) / 255.f, 1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderer::endFrame() {
    // GL errors are reported, a few at most: a broken driver must not flood the log.
    static int reported = 0;
    // The count is static, so the limit of eight holds for the whole process, not per frame.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && reported < 8; e = glGetError(), ++reported)
        logError("display: GL error " + std::to_string(e));
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW_, screenH_);
}

// Null selects the screen. If a target cannot be made, this returns before the clear, so the
// screen keeps its content, and drawQuads drops quads until the next setTarget or beginFrame
// resets the flag.
void GLRenderer::setTarget(TextureBase* target, bool clear, std::uint32_t rgb, float alpha) {
    targetFailed_ = false;
    if (target && ensureTarget(*target)) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->gl().framebuffer);
        glViewport(0, 0, target->width(), target->height());
        targetW_ = target->width(), targetH_ = target->height(), targetIsTexture_ = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenW_, screenH_);
        targetW_ = screenW_, targetH_ = screenH_, targetIsTexture_ = false;
        if (target) {
            targetFailed_ = true;  // never draw on the screen what was meant for the target
            return;
        }
    }
    if (clear) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const float a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
        // Colour is scaled by alpha to match the blending: 0xFF8000 at alpha 0.5 clears to about
        // (0.5, 0.25, 0, 0.5).
        glClearColor(static_cast<float>((rgb >> 16) & 255) / 255.f * a,
                     static_cast<float>((rgb >> 8) & 255) / 255.f * a, static_cast<float>(rgb & 255) / 255.f * a, a);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

// Takes at most MAX_QUADS, as far as the fixed index buffer reaches. The vertex store is
// respecified on each call, so the driver need not wait for earlier draws still reading it.
void GLRenderer::drawBuffer(const Vertex* vertices, int quads) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads) * 4 * static_cast<GLsizeiptr>(sizeof(Vertex)), vertices,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    constexpr GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Colour bytes are normalised, 255 becoming 1.0; the slot below is not, so slot 3 arrives as
    // 3.0, as the comparisons in the shader expect.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, slot)));
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
}

void GLRenderer::drawQuads(const DrawState& state, const Vertex* vertices, int quads,
                           const std::vector<const DisplayObject*>& owners) {
    (void)owners;
    if (targetFailed_) return;
    const bool masking = state.stencil == StencilMode::Increment || state.stencil == StencilMode::Decrement;
    // A batch naming more slots than the programs support is cut to slots_, so batches should be
    // built within textureSlots().
    const int slots = std::clamp(state.slotCount, 1, slots_);
    const Program* program = quadProgram(masking, slots);
    if (!program) return;
    useProgram(*program, targetW_, targetH_, !targetIsTexture_);
    // Unit 0 last: it stays the active unit that uploads and filter passes use.
    for (int i = slots - 1; i >= 0; --i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        const TextureSlot& t = state.slots[static_cast<std::size_t>(i)];
        bindTexture(t.texture, t.smoothing, false);
    }
    applyBlend(state.blend);
    applyStencil(state.stencil, state.stencilRef);
    // Splits long batches: 20000 quads go out as 16383 and then 3617, the second starting at
    // vertex 65532.
    for (int done = 0; done < quads; done += MAX_QUADS)
        drawBuffer(vertices + static_cast<std::size_t>(done) * 4, std::min(MAX_QUADS, quads - done));
}

// Draws the input over the whole output with the filter's program. It leaves the output's
// framebuffer and viewport bound but does not update the target fields, so setTarget has to be
// called before the next drawQuads. Input and output must be different textures, since GL leaves
// reading from the current target undefined.
void GLRenderer::runFilter(const FilterPass& pass) {
    if (!pass.filter || !pass.input || !pass.output || !ensureTarget(*pass.output)) return;
    const FragmentFilter& f = *pass.filter;
    auto& g = f.gl();
    if (g.context != g_generation) g = {};
    // Built on the first run and kept in the filter; `failed` prevents a rebuild and a log line on
    // each later run.
    if (!g.program && !g.failed) {
        Program p;
        std::string error;
        g.context = g_generation;
        if (build(p, f.vertexSource(), withPrecision(f.fragmentSource()), error)) {
            g.program = p.id;
        } else {
            g.failed = true;
            logError("display: filter program: " + error);
        }
    }
    const int w = pass.output->width(), h = pass.output->height();
    glBindFramebuffer(GL_FRAMEBUFFER, pass.output->gl().framebuffer);
    glViewport(0, 0, w, h);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The program's result replaces the cleared pixels as it is, alpha included; blending happens
    // later, when the output is drawn.
    glDisable(GL_BLEND);

    // Starts from the copy program and its locations, replaced only if the filter's own program
    // exists.
    Program prog = copy_;
    if (g.program) {
        prog.id = g.program;
        prog.mvp = glGetUniformLocation(g.program, "uMVPMatrix");
        prog.texture = glGetUniformLocation(g.program, "uTexture");
        prog.textureSize = glGetUniformLocation(g.program, "uTextureSize");
    }
    useProgram(prog, w, h, false);
    if (prog.textureSize >= 0)
        glUniform2f(prog.textureSize, static_cast<float>(pass.input->width()), static_cast<float>(pass.input->height()));
    if (g.program) {
        // glUniform acts on the program in use, so this follows useProgram. Names the shader does
        // not have are skipped. Eight values with four components are sent as an array of two
        // vec4s.
        for (const auto& [name, u] : f.uniforms()) {
            const GLint loc = glGetUniformLocation(g.program, name.c_str());
            if (loc < 0 || u.values.empty()) continue;
            const auto count = static_cast<GLsizei>(u.values.size() / static_cast<std::size_t>(u.components));
            switch (u.components) {
            case 1: glUniform1fv(loc, count, u.values.data()); break;
            case 2: glUniform2fv(loc, count, u.values.data()); break;
            case 3: glUniform3fv(loc, count, u.values.data()); break;
            default: glUniform4fv(loc, count, u.values.data()); break;
            }
        }
    }
    // Comes after ensureTarget, which may have bound the output texture to this same unit.
    bindTexture(pass.input, f.inputSmoothing(), f.inputRepeat());
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Spans the output in pixels and the input from 0 to 1, in the vertex order of the index
    // buffer. White leaves colours unchanged in shaders that multiply by aColor.
    const Vertex quad[4] = {{0, 0, 0, 0, 255, 255, 255, 255},
                            {fw, 0, 1, 0, 255, 255, 255, 255},
                            {0, fh, 0, 1, 255, 255, 255, 255},
                            {fw, fh, 1, 1, 255, 255, 255, 255}};
    drawBuffer(quad, 1);
    glEnable(GL_BLEND);
}

} // namespace platform
