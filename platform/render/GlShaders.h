// GLSL sources of the GL back end, written in the common part of GLSL 3.30 core and
// GLSL ES 3.00; the version line and precisions come first from gl::kGlslPrelude.
#pragma once

namespace stomp::gl {

inline constexpr const char* kMeshVS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 aColor;    // model meshes; (1, 1, 1, 1) for the built-in ones
layout(location = 9) in vec4 aJoints;   // skinned meshes: four joints and their weights
layout(location = 10) in vec4 aWeights;
uniform int uSkinned;
uniform int uLit;          // lit: the colour goes to the fragment shader in linear light
uniform mat4 uJoints[48];  // kMaxSkinJoints: joint world matrix times inverse bind
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform float uOutline;   // pixels; 0 for ordinary drawing
uniform vec2 uViewport;
uniform vec3 uEye;        // camera position
uniform float uHazeDensity;  // per metre
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
out float vHaze;  // share of the haze colour, by distance: smooth enough to go per vertex
void main() {
  mat4 model = iModel;
  if (uSkinned != 0)
    model = uJoints[int(aJoints.x)] * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +
            uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;
  vec4 world = model * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(model) * aNormal);
  vec4 clip = uViewProj * world;
  if (uOutline > 0.0) {
    vec2 d = (uViewProj * vec4(n, 0.0)).xy;
    if (dot(d, d) > 1e-12) clip.xy += normalize(d) * uOutline * 2.0 / uViewport * clip.w;
  }
  gl_Position = clip;
  vNormal = n;
  vWorld = world.xyz;
  vUv = aUv;
  vColor = iColor * aColor;
  if (uLit != 0) vColor.rgb = pow(max(vColor.rgb, 0.0), vec3(2.2));
  vLightPos = uLightVP * world;
  vHaze = 1.0 - exp(-uHazeDensity * distance(uEye, world.xyz));
}
)";

// Lit surfaces are shaded in linear light: colours and textures (authored in sRGB) are
// decoded (colours per vertex), lit by the sun (its shadow softened by filtering, never
// black: the sky's hemisphere light still reaches shade), the point lights and a rim on
// actors, hazed with distance, then brought to the screen through a filmic curve and
// encoded as sRGB again. Unlit surfaces keep their authored colour.
inline constexpr const char* kMeshFS = R"(in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
in float vHaze;
uniform int uLit;
uniform int uHasTex;
uniform sampler2D uTex;
uniform int uHasShadow;
uniform sampler2DShadow uShadow;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;            // hemisphere light from above, linear
uniform vec3 uGround;         // and from below
uniform vec3 uEye;            // camera position
uniform vec3 uHaze;           // linear rgb
uniform float uRim;           // strength of the rim light on this batch
#ifdef POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPos[4];    // xyz, range
uniform vec3 uPointColor[4];
#endif
uniform vec4 uFlat;           // rgb, use (outline colour)
out vec4 fragColor;
vec3 ToLinear(vec3 c) { return pow(max(c, 0.0), vec3(2.2)); }
vec3 ToSrgb(vec3 c) { return pow(max(c, 0.0), vec3(1.0 / 2.2)); }
// A filmic shoulder (Narkowicz's fit of the ACES curve), scaled so that white stays white.
vec3 Filmic(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// Each tap compares four texels and blends them (the sampler's filtering); four taps half a
// texel apart make a tent over 3x3 texels, one tap (SHADOW_TAPS 1) a 2x2 blend.
float Shadow() {
  if (uHasShadow == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  p.z -= 0.0015;
#if SHADOW_TAPS == 1
  return texture(uShadow, p);
#else
  vec2 t = 0.5 / vec2(textureSize(uShadow, 0));
  return 0.25 * (texture(uShadow, p + vec3(-t.x, -t.y, 0.0)) + texture(uShadow, p + vec3(t.x, -t.y, 0.0)) +
                 texture(uShadow, p + vec3(-t.x, t.y, 0.0)) + texture(uShadow, p + vec3(t.x, t.y, 0.0)));
#endif
}
void main() {
  if (uFlat.a > 0.0) { fragColor = vec4(uFlat.rgb, 1.0); return; }
  vec4 c = vColor;  // decoded to linear light by the vertex shader when lit
  vec4 tex = vec4(1.0);
  if (uHasTex != 0) tex = texture(uTex, vUv);
  if (uLit == 0) { fragColor = c * tex; return; }
  vec3 albedo = c.rgb;
  if (uHasTex != 0) albedo *= ToLinear(tex.rgb);
  vec3 n = normalize(vNormal);
  vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5);
  light += uLightColor * max(dot(n, -uLightDir), 0.0) * mix(0.2, 1.0, Shadow());
#ifdef POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float att = clamp(1.0 - length(d) / uPointPos[i].w, 0.0, 1.0);
    light += ToLinear(uPointColor[i]) * max(dot(n, normalize(d)), 0.0) * att * att;
  }
#endif
  vec3 lit = albedo * light;
  if (uRim > 0.0) {
    float edge = 1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0);
    lit += uRim * edge * edge * edge * vec3(1.0, 0.95, 0.85);
  }
  lit = mix(lit, uHaze, vHaze);
  fragColor = vec4(ToSrgb(Filmic(lit)), c.a * tex.a);
}
)";

// The sky behind everything: a triangle over the whole viewport at the far plane, drawn
// after the opaque scene so that the depth test leaves it only the uncovered pixels; the
// camera's background colour overhead, paling to the haze at the horizon line of the screen.
inline constexpr const char* kSkyVS = R"(void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFS = R"(uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec4 uViewport;  // x, y, width, height in pixels
out vec4 fragColor;
void main() {
  float t = clamp((gl_FragCoord.y - uViewport.y) / uViewport.w, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, t)), 1.0);
}
)";

// There is no colour output: the depth that rasterization writes is the whole result.
inline constexpr const char* kDepthFS = R"(void main() {}
)";

// uScreen.x alone picks the mode. In pixel mode x = 400 on an 800-wide screen lands at clip 0, y =
// 0 is the bottom edge, and the input z is ignored.
inline constexpr const char* kQuadVS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec2 uScreen;  // > 0: positions are pixels of a screen this size
out vec2 vUv;
out vec4 vColor;
void main() {
  if (uScreen.x > 0.0) gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
  else gl_Position = uViewProj * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Discarding fully clear pixels keeps them from writing depth as well as colour.
inline constexpr const char* kQuadFS = R"(in vec2 vUv;
in vec4 vColor;
uniform int uHasTex;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uHasTex != 0) c *= texture(uTex, vUv);
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// Builds one oversized triangle from the vertex index alone, so a draw of three vertices needs no
// attributes. Indices 0, 1 and 2 give corners (-1,-1), (3,-1) and (-1,3), which cover the screen
// with vUv running 0 to 1 across it.
inline constexpr const char* kPostVS = R"(out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Grading (exposure, colour filter, saturation, vignette) and, with uFxaa, fast approximate
// anti-aliasing for a scene drawn with one sample: where the luma around a pixel has an
// edge, the pixel is blended along the edge's direction (found from its four diagonal
// neighbours), falling back to the shorter blend when the longer one crosses another edge.
inline constexpr const char* kPostFS = R"(in vec2 vUv;
uniform sampler2D uScene;
uniform int uFxaa;
uniform vec2 uTexel;  // 1 / target size
uniform float uVignette;
uniform vec3 uVignetteColor;
uniform vec3 uFilter;
uniform float uSaturation;
uniform float uExposure;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Smoothed(vec3 centre) {
  float nw = Luma(texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
  float ne = Luma(texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb);
  float sw = Luma(texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
  float se = Luma(texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb);
  float m = Luma(centre);
  float lo = min(m, min(min(nw, ne), min(sw, se))), hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.0312, hi * 0.125)) return centre;  // no edge here
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lb = Luma(b);
  return lb < lo || lb > hi ? a : b;
}
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  if (uFxaa != 0) c = Smoothed(c);
  c *= exp2(uExposure) * uFilter;
  float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(grey), c, 1.0 + uSaturation);
  float d = length(vUv - 0.5) * 1.41421;
  c = mix(c, uVignetteColor, clamp(uVignette * smoothstep(0.3, 1.0, d), 0.0, 1.0));
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace stomp::gl
