// Shader sources. Lighting here must match ShadeFactor() in RenderView.cpp: 0.5 + 0.6 * N.L.
#include "platform/gl/GlShaders.h"

#include <vector>

namespace GlShaders {

// Every corner of a model triangle carries the same normal, slot and tint (flat shading), so
// the whole colour is worked out per vertex and passed on flat: the rasteriser then sets up one
// constant per triangle instead of interpolating eight values.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSlot;
layout(location = 3) in vec3 aTint;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iC0;
layout(location = 9) in vec4 iC1;
layout(location = 10) in vec4 iC2;
layout(location = 11) in vec4 iFlags;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform int uGlowPass;
flat out vec3 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
    vec3 base = (aSlot < 0.5 ? iC0 : (aSlot < 1.5 ? iC1 : iC2)).rgb * aTint;
    bool emit = (aSlot < 0.5 ? iFlags.x : (aSlot < 1.5 ? iFlags.y : iFlags.z)) > 0.5;
    if (uGlowPass == 1) {
        vColor = emit ? base * 0.6 : vec3(0.0);
        return;
    }
    float shade = 0.5 + 0.6 * max(dot(normalize(mat3(m) * aNormal), uLightDir), 0.0);
    vec3 col = iFlags.w > 0.5 ? base : base * shade;
    if (emit) col = base * (shade * 0.75 + 0.38) + vec3(0.03);
    vColor = col;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
flat in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

const char* const kRibbonVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aAcross;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProj;
out float vAcross;
out vec4 vColor;
out float vGlow;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vAcross = aAcross;
    vColor = aColor;
    vGlow = aGlow;
}
)";

// The band is shaded like a tube: brightest along its centre line.
const char* const kRibbonFragment = R"(#version 300 es
precision highp float;
in float vAcross;
in vec4 vColor;
in float vGlow;
uniform int uGlowPass;
out vec4 fragColor;
void main() {
    float a = clamp(abs(vAcross), 0.0, 1.0);
    float core = 1.0 - a * a;
    vec3 col = vColor.rgb * (0.8 + 0.26 * core);
    if (vGlow > 0.5) col += vColor.rgb * 0.08 * core;
    if (uGlowPass == 1) col = vColor.rgb * vGlow * (0.45 + 0.25 * core);
    fragColor = vec4(col, vColor.a);
}
)";

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vShape;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
}
)";

// Shapes drawn from the quad's coordinates: soft dot, square, ring, four-point star.
const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vShape;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = 1.0;
    if (vShape < 0.5) a = smoothstep(1.0, 0.2, r);
    else if (vShape < 1.5) a = 1.0;
    else if (vShape < 2.5) a = smoothstep(0.16, 0.0, abs(r - 0.8));
    else {
        vec2 q = abs(vUv);
        a = max(smoothstep(0.2, 0.0, q.x) * (1.0 - q.y), smoothstep(0.2, 0.0, q.y) * (1.0 - q.x));
        a = max(a, smoothstep(0.45, 0.0, r));
    }
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* const kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of the separable halo blur: a centre tap and six pairs either side, each pair
// read with one filtered fetch between its two texels (the renderer works out the taps).
const char* const kBlurFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uStep;
uniform float uOffset[7];
uniform float uWeight[7];
out vec4 fragColor;
void main() {
    vec3 s = texture(uTex, vUv).rgb * uWeight[0];
    for (int i = 1; i < 7; ++i)
        s += (texture(uTex, vUv + uStep * uOffset[i]).rgb + texture(uTex, vUv - uStep * uOffset[i]).rgb) * uWeight[i];
    fragColor = vec4(s, 1.0);
}
)";

const char* const kCompositeFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uGlow;
uniform float uGlowGain;
out vec4 fragColor;
void main() {
    // The halo lights what is dark around a glowing part; a pixel already at full brightness
    // (the glowing part itself) takes none, so it keeps its own hue.
    vec3 s = texture(uScene, vUv).rgb;
    float room = 1.0 - max(s.r, max(s.g, s.b));
    vec3 c = s + texture(uGlow, vUv).rgb * uGlowGain * room;
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
}
)";

// Mode 0: the atlas' distance field gives coverage; mode 1: a colour texture times the colour;
// mode 2: flat colour.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    if (vMode < 0.5) {
        float d = texture(uTex, vUv).r;
        float w = max(fwidth(d), 1e-4) * 0.75;
        float a = smoothstep(0.5 - w, 0.5 + w, d);
        fragColor = vec4(vColor.rgb, vColor.a * a);
    } else if (vMode < 1.5) {
        fragColor = vColor * texture(uTex, vUv);
    } else {
        fragColor = vColor;
    }
}
)";

namespace {
GLuint Issue(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The compiler's log of a shader that failed, or an empty string.
std::string CompileError(GLuint s, const char* kind) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    return std::string(kind) + " shader: " + log.data();
}
} // namespace

Pending Start(const char* vertex, const char* fragment) {
    Pending p;
    p.vertex = Issue(GL_VERTEX_SHADER, vertex);
    p.fragment = Issue(GL_FRAGMENT_SHADER, fragment);
    p.program = glCreateProgram();
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    glLinkProgram(p.program);
    return p;
}

GLuint Finish(Pending p, std::string& error) {
    // One query when all is well: a program that linked had both its shaders compiled.
    GLint ok = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = CompileError(p.vertex, "vertex");
        if (error.empty()) error = CompileError(p.fragment, "fragment");
        if (error.empty()) {
            GLint len = 0;
            glGetProgramiv(p.program, GL_INFO_LOG_LENGTH, &len);
            std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
            glGetProgramInfoLog(p.program, len, nullptr, log.data());
            error = std::string("link: ") + log.data();
        }
    }
    glDeleteShader(p.vertex);
    glDeleteShader(p.fragment);
    if (!ok) {
        glDeleteProgram(p.program);
        return 0;
    }
    return p.program;
}
} // namespace GlShaders
