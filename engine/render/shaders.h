/*
 * Holds the GLSL sources for the scene, post-processing and UI as string constants. Vertex outputs
 * reach the fragment stage by name, so a varying must be renamed in both strings of a pair. The
 * depth pair draws geometry from the light's view, and the mesh pair looks up shadows through a
 * matrix of the same name. For bloom, one shader keeps bright colours, one blurs, and the grading
 * shader adds a bloom texture to the scene. Attribute locations are fixed in the text, so vertex
 * buffers have to follow them.
 */
#pragma once

// GLSL shared by desktop GL 3.3 and GLES 3.0 (the version line is added at run time).
namespace hw::shaders {

// The normal is normalised before it is scaled, so uShadowNormalOffset is a distance in world
// units. Only the shadow lookup uses the shifted point; gl_Position keeps the real one.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vColor = aColor;
    vUv = aUv;
    // Looking the shadow up a little off the surface keeps lit faces from shadowing themselves.
    vLightPos = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Lit returns the share of light that arrives, from one shadow tap or, when soft, the mean of
// nine. Its bias grows from 0.6 texels on faces towards the light to 3.1 at grazing angles, where
// depth changes fastest across a texel. Back faces flip their normal so both sides are lit.
// Smoothness raises the highlight exponent from 8 to 64 and also scales the highlight, so zero
// gives none. The emission map multiplies uEmission and shows nothing while that is black. Unlit
// surfaces skip the lighting but still get fog, which leaves alpha alone.
inline constexpr const char* MeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uHasMainTex;
uniform vec2 uTexScale;
uniform sampler2D uEmissionMap;
uniform float uHasEmissionMap;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uSmoothness;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowSoft;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCameraPos;
uniform float uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;

float Lit(vec3 n) {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    // Outside the light's frustum nothing is shadowed (the desktop border colour says the same).
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    float bias = uShadowTexel * (0.6 + 2.5 * slope);
    int r = uShadowSoft > 0.5 ? 1 : 0;
    float sum = 0.0;
    float taps = 0.0;
    for (int x = -r; x <= r; ++x) {
        for (int y = -r; y <= r; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25, p.z - bias));
            taps += 1.0;
        }
    }
    return sum / taps;
}

void main() {
    vec4 base = uColor * vColor;
    if (uHasMainTex > 0.5) base *= texture(uMainTex, vUv * uTexScale);
    vec3 emission = uEmission;
    if (uHasEmissionMap > 0.5) emission *= texture(uEmissionMap, vUv * uTexScale).rgb;
    vec3 color;
    if (uUnlit > 0.5) {
        color = base.rgb + emission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, uToLight), 0.0);
        float lit = mix(1.0, Lit(n), uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPos - vWorldPos);
        float shine = pow(max(dot(n, normalize(uToLight + toEye)), 0.0), 8.0 + 56.0 * uSmoothness) * uSmoothness;
        color = base.rgb * (ambient + uLightColor * diffuse * lit) + uLightColor * shine * lit + emission;
    }
    if (uFogOn > 0.5) {
        float d = length(vWorldPos - uCameraPos);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Position sits at location 0 as in MeshVertex, so the same vertex data can feed both.
// uLightViewProj has to match the mesh pass, or shadows land in the wrong place.
inline constexpr const char* DepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The colour is a constant; the useful result is the depth that rasterising writes.
inline constexpr const char* DepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle over the whole screen; vUv runs 0..1 across it.
inline constexpr const char* FullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Unprojects the pixel on the far plane and subtracts the camera position to get a view direction.
// Exponents below 1 make the colour leave the horizon quickly: at dir.y = 0.1 the sky is already
// 28% uTop. The sun is a tight disc (power 600) plus a faint wide glow (power 12); uToSun must
// have unit length for these to hold.
inline constexpr const char* SkyFragment = R"(
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 c;
    if (dir.y >= 0.0) c = mix(uHorizon, uTop, pow(dir.y, 0.55));
    else c = mix(uHorizon, uGround, min(1.0, pow(-dir.y, 0.35)));
    float sun = max(dot(dir, uToSun), 0.0);
    c += uSunColor * (pow(sun, 600.0) * 1.2 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. Colour is at location 1 and uv at
// 2, unlike the mesh layout.
inline constexpr const char* ParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// With uRound set, alpha eases from 1 at the centre to 0 on the circle that touches the quad's
// edges, so the corners vanish. The colour is not multiplied by alpha.
inline constexpr const char* ParticleFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform float uRound;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = 1.0;
    if (uRound > 0.5) {
        float d = length(vUv * 2.0 - 1.0);
        a = clamp(1.0 - d, 0.0, 1.0);
        a = a * a * (3.0 - 2.0 * a);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Brightness is the largest channel, so a pure blue can pass as well as white. The part above the
// threshold is rescaled: with 0.8, a brightness of 0.9 keeps half its colour. The max avoids
// dividing by zero at a threshold of 1.
inline constexpr const char* BrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uThreshold;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb;
    float b = max(c.r, max(c.g, c.b));
    float k = clamp((b - uThreshold) / max(1.0 - uThreshold, 0.001), 0.0, 1.0);
    fragColor = vec4(c * k, 1.0);
}
)";

// Blurs along uStep only, so a round blur takes one pass per axis. The fractional offsets fall
// between texels, letting linear filtering merge two samples per fetch: five fetches do the work
// of nine. The weights add up to 1, which keeps brightness unchanged.
inline constexpr const char* BlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227027;
    c += texture(uSource, vUv + uStep * 1.384615).rgb * 0.316216;
    c += texture(uSource, vUv - uStep * 1.384615).rgb * 0.316216;
    c += texture(uSource, vUv + uStep * 3.230769).rgb * 0.070270;
    c += texture(uSource, vUv - uStep * 3.230769).rgb * 0.070270;
    fragColor = vec4(c, 1.0);
}
)";

// The order matters: bloom is added before exposure and tint, so both affect it, and clamping
// comes last. Contrast pivots on 0.5, so 1.5 moves 0.7 to 0.8. Saturation 0 gives grey and 1
// changes nothing. The vignette takes the full uVignette share at the corners and half of it at
// the middle of each edge.
inline constexpr const char* GradeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uFilter;
uniform float uVignette;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
    c *= uExposure * uFilter;
    c = (c - 0.5) * uContrast + 0.5;
    float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(grey), c, uSaturation);
    vec2 q = vUv - 0.5;
    c *= 1.0 - uVignette * dot(q, q) * 2.0;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Canvas positions start at the bottom left with y up: (0, 0) maps to clip (-1, -1) and
// uCanvasSize to (1, 1). aMode is interpolated like other varyings, so all vertices of a triangle
// need the same value.
inline constexpr const char* UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aMode;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vMode = aMode;
    gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: an image (sprite or raw picture); mode 1: text from the distance-field font, mode 2: with outline.
inline constexpr const char* UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vMode;
uniform sampler2D uImage;
uniform sampler2D uFont;
uniform float uOutlineEdge;
layout(location = 0) out vec4 fragColor;
void main() {
    if (vMode < 0.5) {
        fragColor = texture(uImage, vUv) * vColor;
        return;
    }
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 text = vec4(vColor.rgb, vColor.a * fill);
    if (vMode > 1.5) {
        float o = smoothstep(uOutlineEdge - w, uOutlineEdge + w, d) * vOutline.a;
        float a = text.a + o * (1.0 - text.a);
        vec3 rgb = (vColor.rgb * text.a + vOutline.rgb * o * (1.0 - text.a)) / max(a, 0.0001);
        text = vec4(rgb, a);
    }
    fragColor = text;
}
)";

}  // namespace hw::shaders
