#include "engine/display/TiledImageEffect.h"

const char* TiledImageEffect::fragmentSource() {
    // The input is the image drawn as usual; each pixel samples it at the
    // fractional part of (uv + offset) * tiles, nearest texel, so the picture
    // repeats and scrolls without smoothing between copies.
    return "precision mediump float;\n"
           "varying vec2 vTexCoord;\n"
           "uniform sampler2D uTexture;\n"
           "uniform vec4 uTiling;\n"
           "void main() {\n"
           "  vec2 t = (vTexCoord + uTiling.zw) * uTiling.xy;\n"
           "  gl_FragColor = texture2D(uTexture, t - floor(t));\n"
           "}\n";
}
