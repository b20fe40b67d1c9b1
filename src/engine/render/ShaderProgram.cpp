#include "engine/render/ShaderProgram.h"

#include "engine/render/Gl.h"
#include "platform/App.h"

namespace ostrel::render {
namespace {

GLuint Compile(GLenum kind, std::string_view name, std::string_view header, std::string_view body) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[] = {header.data(), body.data()};
  const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
  glShaderSource(shader, 2, parts, lengths);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    Log::Error(std::string("renderer: shader '") + std::string(name) + "' (" +
               (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  Destroy();
}

void ShaderProgram::Destroy() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  uniforms_.clear();
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                          bool gles, std::string_view prelude) {
  Destroy();
  std::string header =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  header += prelude;
  const GLuint vs = Compile(GL_VERTEX_SHADER, name, header, vertex);
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, name, header, fragment) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
    Log::Error("renderer: shader '" + std::string(name) + "' does not link: " + log);
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

int ShaderProgram::Uniform(const char* name) {
  for (const auto& [n, loc] : uniforms_)
    if (n == name) return loc;
  const int loc = id_ ? glGetUniformLocation(id_, name) : -1;
  uniforms_.emplace_back(name, loc);
  return loc;
}

namespace shaders {

// Colours travel premultiplied from the textures on; outputs are premultiplied too, so alpha and
// additive blending share one set of blend factors per mode.
// Lighting and fog are worked out per vertex, and untextured surfaces finish their colour there
// too: the models are flat-shaded, so a face's vertices share its normal and its light, and in
// software every value handed to the pixels costs each triangle's set-up. Fog interpolated along
// a face is close to the pixels' own as long as faces are not much larger than the fog's depth
// (the sea is divided for it).
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
// Per instance: one draw covers every item that shares a mesh and a material.
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
uniform vec4 u_color;
uniform float u_emission;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_fogAmount;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
// Untextured: the finished, premultiplied colour. Textured: the tint, lit, and the fog.
out vec4 v_color;
#ifdef TEXTURED
out vec2 v_uv;
out float v_fog;
#endif
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  vec4 tint = a_color * u_color;
#ifdef LIT
  // The back of a double-sided face shows its front's light.
  // The cofactors turn normals as the inverse transpose does, up to a scale that normalising
  // removes and the sign of a mirroring, put back here.
  mat3 m = mat3(a_model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = normalize(cofactors * a_normal) * sign(dot(m[0], cofactors[0]));
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  vec3 light = ambient + u_lightColor * max(dot(n, u_toLight), 0.0);
  tint.rgb *= mix(light, vec3(1.0), u_emission);
#endif
  float f = clamp((length(world.xyz - u_cameraPos) - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001),
                  0.0, 1.0);
  f = f * f * (3.0 - 2.0 * f) * u_fogAmount;
#ifdef TEXTURED
  v_uv = a_uv;
  v_fog = f;
  v_color = tint;
#else
  v_color = vec4(mix(adjust(tint.rgb), u_fogColor, f) * tint.a, tint.a);
#endif
  gl_Position = u_viewProj * world;
}
)";

const char* const kSurfaceFragment = R"(
in vec4 v_color;
#ifdef TEXTURED
in vec2 v_uv;
in float v_fog;
uniform sampler2D u_mainTex;
uniform vec3 u_fogColor;
#endif
out vec4 o_color;

void main() {
#ifdef TEXTURED
  // Textures row 0 is the picture's top; UV (0, 0) is its bottom-left.
  vec4 tex = texture(u_mainTex, vec2(v_uv.x, 1.0 - v_uv.y));
  vec3 color = mix(adjust(tex.rgb * v_color.rgb), u_fogColor * tex.a, v_fog);
  o_color = vec4(color * v_color.a, tex.a * v_color.a);
#else
  o_color = v_color;
#endif
}
)";

// Shared by both stages of the surface programs, after the defines.
const char* const kSurfaceCommon = R"(
uniform float u_saturation;
uniform float u_value;
// Saturation and brightness scaled as in HSV: hue kept, grey at saturation 0.
vec3 adjust(vec3 c) {
  float m = max(c.r, max(c.g, c.b));
  return mix(vec3(m), c, u_saturation) * u_value;
}
)";

// A full-screen triangle. The view ray from the near to the far plane is affine in screen
// position, so the corners' rays interpolate exactly and the pixels skip the unprojection.
const char* const kSkyVertex = R"(
uniform mat4 u_invViewProj;
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearP = u_invViewProj * vec4(p, -1.0, 1.0);
  vec4 farP = u_invViewProj * vec4(p, 1.0, 1.0);
  v_ray = farP.xyz / farP.w - nearP.xyz / nearP.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 v_ray;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform float u_sunGlow;
out vec4 o_color;
void main() {
  vec3 dir = normalize(v_ray);
  float y = dir.y;
  // Flat at the horizon so the bright band has no crease.
  float up = smoothstep(0.0, 1.0, pow(clamp(y, 0.0, 1.0), 0.6));
  float down = smoothstep(0.0, 1.0, pow(clamp(-y, 0.0, 1.0), 0.5));
  vec3 color = y >= 0.0 ? mix(u_horizon, u_top, up) : mix(u_horizon, u_bottom, down);
  float sun = max(dot(dir, u_toLight), 0.0);
  color += u_lightColor * (pow(sun, 48.0) * 0.6 + pow(sun, 6.0) * 0.25) * u_sunGlow;
  // A little noise keeps the wide gradient from banding.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  color += (noise - 0.5) / 255.0;
  o_color = vec4(color, 1.0);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_targetSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_targetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() {
  vec4 tex = texture(u_mainTex, vec2(v_uv.x, 1.0 - v_uv.y));
  o_color = tex * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

}  // namespace shaders
}  // namespace ostrel::render
