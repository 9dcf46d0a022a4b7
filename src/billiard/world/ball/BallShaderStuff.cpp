/*
 * Holds the shader program and default constants for drawing spheres. For each pixel the program
 * finds the slot, lifts the point onto a unit sphere, rotates it about x, y and z in radians, and
 * turns it into longitude and latitude. The picture repeats four times around and twice from pole
 * to pole, sampled at whole texels inside the ball's own region. Last come the shading and the rim
 * fade.
 */
#include "billiard/world/ball/BallShaderStuff.h"

#include <limits>

#include "platform/display/FragmentFilter.h"

namespace {
constexpr float PI = 3.14159265358979f;
}

// Four registers, fc0 to fc3 in the shader. The second and third hold the factors of polynomials
// standing in for atan2 and asin: at the pole, PI / 3.6 + PI / 4.5 gives PI / 2. The tiny minimum
// is there to keep the longitude's divisor above zero at the poles. With 0.45 the colour gains
// about 0.13 at the centre and loses about 0.19 at the rim. The rotation, the 64 and the centre
// are overwritten by BallRollerEffect::prepare.
const std::array<float, 16> BallShaderStuff::FRAGMENT_BALL_CONSTS = {
    0, 0, 0, 0,                                              //
    PI, PI / 4, PI / 16, std::numeric_limits<float>::min(),  //
    PI / 4.5f, PI / 3.6f, 64, 0.45f,                         //
    0, 0, 0.5f, 1,                                           //
};

// The display engine's own: positions through its matrix, coordinates as they are.
const char* BallShaderStuff::VERTEX_BALL = platform::FragmentFilter::defaultVertexSource();

// The slot's registers are picked by a loop over constant indices, which
// every GLSL ES 1.00 fragment shader may do.
const char* BallShaderStuff::FRAGMENT_BALL =
    "#ifdef GL_ES\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n#endif\n"
    "varying vec2 vTexCoord;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec2 uTextureSize;\n"
    "uniform vec4 uRegs[64];\n"
    "uniform vec4 uRect[16];\n"
    "void main() {\n"
    "  vec2 cell = floor(vTexCoord * 4.0);\n"
    "  int slot = int(cell.y * 4.0 + cell.x);\n"
    "  vec2 t = vTexCoord * 4.0 - cell;\n"
    "  vec4 fc0 = vec4(0.0); vec4 fc1 = vec4(0.0); vec4 fc2 = vec4(0.0); vec4 fc3 = vec4(0.0);\n"
    "  vec4 rect = vec4(0.0);\n"
    "  for (int i = 0; i < 16; ++i) {\n"
    "    if (i == slot) {\n"
    "      fc0 = uRegs[i * 4]; fc1 = uRegs[i * 4 + 1]; fc2 = uRegs[i * 4 + 2]; fc3 = uRegs[i * 4 + 3];\n"
    "      rect = uRect[i];\n"
    "    }\n"
    "  }\n"
    "  if (rect.z <= 0.0) discard;\n"
    "  vec2 p = 2.0 * (t - fc3.xy);\n"
    "  float s = dot(p, p);\n"
    "  float d = sqrt(s);\n"
    "  if (d >= 1.0) discard;\n"
    "  vec3 q = vec3(p.x, p.y, sqrt(1.0 - s));\n"
    "  float c = cos(fc0.x); float n = sin(fc0.x);\n"
    "  q = vec3(q.x, q.y * c - q.z * n, q.y * n + q.z * c);\n"
    "  c = cos(fc0.y); n = sin(fc0.y);\n"
    "  q = vec3(q.x * c + q.z * n, q.y, -q.x * n + q.z * c);\n"
    "  c = cos(fc0.z); n = sin(fc0.z);\n"
    "  q = vec3(q.x * c - q.y * n, q.x * n + q.y * c, q.z);\n"
    "  float sx = q.x >= 0.0 ? 1.0 : -1.0;\n"
    "  float sy = q.z >= 0.0 ? 1.0 : -1.0;\n"
    "  float a = sy * q.z + fc1.w;\n"
    "  float r = (q.x - sx * a) / (sx * q.x + a);\n"
    "  float A = sy * ((2.0 - sx) * fc1.y + (fc1.z * r * r - fc1.y - fc1.z) * r);\n"
    "  float U = 0.5 - A / (2.0 * fc1.x);\n"
    "  float B = q.y * (fc2.y + fc2.x * q.y * q.y);\n"
    "  float V = 0.5 + B / fc1.x;\n"
    "  vec2 uv = vec2(2.0 * (2.0 * U - (U >= 0.5 ? 1.0 : 0.0)), 2.0 * V - 0.5);\n"
    "  uv = uv - floor(uv);\n"
    "  vec2 size = rect.zw * uTextureSize;\n"
    "  vec2 texel = min(floor(uv * size), size - 1.0);\n"
    "  vec4 colour = texture2D(uTexture, rect.xy + (texel + 0.5) / uTextureSize);\n"
    "  colour.rgb += fc2.w * (1.0 - pow(2.0, d - 0.5));\n"
    "  colour *= clamp((1.0 - d) * fc2.z, 0.0, 1.0);\n"
    "  gl_FragColor = colour;\n"
    "}\n";
