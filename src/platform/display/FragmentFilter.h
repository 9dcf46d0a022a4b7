#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Rectangle.h"
#include "platform/display/TextureBase.h"

namespace platform {

// A fragment filter: the object is first drawn into an off-screen texture
// (its local bounds plus padding, at its on-screen scale times the
// resolution), that texture is drawn through a custom GLSL ES 1.00 program
// into an output texture, and the output is drawn where the object is, with
// the object's transform, alpha and blend mode.
//
// The program sees:
//   attribute vec2 aPosition; attribute vec2 aTexCoord; attribute vec4 aColor;
//   uniform mat4 uMVPMatrix;      // target pixels to clip space
//   uniform sampler2D uTexture;   // the input; (0,0) top left, (1,1) bottom right
//   uniform vec2 uTextureSize;    // the input's size in pixels
// plus the uniforms set here. The default vertex program passes
// `varying vec2 vTexCoord` on.
//
// With `cache()` the output is kept and drawn again until the filter
// changes (a uniform, the resolution) or `invalidate()` is called.
class FragmentFilter {
public:
    explicit FragmentFilter(std::string fragmentSource, std::string vertexSource = {});
    virtual ~FragmentFilter();
    FragmentFilter(const FragmentFilter&) = delete;
    FragmentFilter& operator=(const FragmentFilter&) = delete;

    static const char* defaultVertexSource();

    const std::string& fragmentSource() const { return fragment_; }
    const std::string& vertexSource() const { return vertex_; }

    struct Uniform {
        int components = 4;              // 1 to 4 floats per element
        std::vector<float> values;       // components * elements
    };
    void setUniform(const std::string& name, float x);
    void setUniform(const std::string& name, float x, float y);
    void setUniform(const std::string& name, float x, float y, float z, float w);
    // An array of vec4 (uniform vec4 name[N]).
    void setUniformArray(const std::string& name, const std::vector<std::array<float, 4>>& values);
    const std::map<std::string, Uniform>& uniforms() const { return uniforms_; }

    // Texture pixels per on-screen pixel of the input (1: screen resolution).
    float resolution() const { return resolution_; }
    void setResolution(float r);
    // Extra room around the object's bounds, in its local units.
    void setPadding(float left, float right, float top, float bottom);
    Rectangle padded(const Rectangle& bounds) const;

    // How the program samples its input: linear or nearest, and repeat
    // (honoured only for power-of-two sizes) or clamp at the edges.
    bool inputSmoothing() const { return inputSmoothing_; }
    bool inputRepeat() const { return inputRepeat_; }
    void setInputSampling(bool smoothing, bool repeat);

    void cache();
    void clearCache();
    void invalidate() { valid_ = false; }
    bool isCaching() const { return caching_; }
    // True while a cached output can be drawn without running the filter.
    bool hasValidOutput(int width, int height) const;

    // Called before each run; subclasses upload per-draw values here.
    virtual void prepare() {}

    // Off-screen textures of the given size, made on demand and reused.
    TextureBase* inputTexture(int width, int height);
    TextureBase* outputTexture(int width, int height);
    void markRendered() { valid_ = caching_; }
    // Releases the off-screen textures.
    void dispose();

    // Renderer state: the compiled program.
    struct GL {
        unsigned program = 0;
        std::uint64_t context = 0;
        bool failed = false;
    };
    GL& gl() const { return gl_; }
    // Changes whenever the sources change (the renderer recompiles).
    std::uint64_t id() const { return id_; }

private:
    std::string fragment_, vertex_;
    std::map<std::string, Uniform> uniforms_;
    float resolution_ = 1;
    Rectangle padding_;  // x: left, y: top, width: right, height: bottom
    bool inputSmoothing_ = true, inputRepeat_ = false;
    bool caching_ = false, valid_ = false;
    std::unique_ptr<TextureBase> input_, output_;
    mutable GL gl_;
    std::uint64_t id_;
};

} // namespace platform
