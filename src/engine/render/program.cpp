/*
 * Builds a GL program from the fixed vertex source and a fragment source in which the material's
 * own Shade function is set, and keeps it for later draws. Program::For looks in its map first; on
 * a miss, Compile links the program, looks up the shared uniforms, gives the samplers their
 * texture units and lets FindSlots list the uniforms that belong to the material. All of this
 * needs a current GL context, and a miss also changes which program is in use.
 */
#include "engine/render/program.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <array>
#include <map>
#include <numeric>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/render/draw_list.h"

namespace tidemates {
namespace {

// The attribute numbers must match the ones the vertex arrays are set up with. Colour is
// multiplied by alpha here, so the fragment source can fade all four channels with one factor.
// u_view holds a scale and then an offset: with 0.01 and -1, x = 100 lands at 0, the middle of the
// view. A flat output takes its value from a single corner, so the corners of a triangle must
// agree on it.
constexpr const char* kVertexSource = R"(#version 300 es
layout(location = 0) in vec4 a_position_uv;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 a_mode;
layout(location = 3) in vec4 a_local_half_size;
layout(location = 4) in vec3 a_edge;
uniform vec4 u_view;
out vec4 v_position_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec4 v_mode;
flat out vec2 v_half_size;
flat out vec3 v_edge;
void main() {
  v_position_uv = a_position_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  v_local = a_local_half_size.xy;
  v_half_size = a_local_half_size.zw;
  v_mode = a_mode;
  v_edge = a_edge;
  gl_Position = vec4(a_position_uv.xy * u_view.xy + u_view.zw, 0.0, 1.0);
})";

// The bias leans towards the larger of two mip levels, which keeps reduced pictures sharp.
constexpr const char* kFragmentSource = R"(
in vec4 v_position_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec4 v_mode;  // cut, silhouette, additive, slot
flat in vec2 v_half_size;
flat in vec3 v_edge;  // radius, ring, softness
out vec4 o_color;
uniform sampler2D u_textures[8];

#define SAMPLE(slot) texture(u_textures[slot], uv, bias)
vec4 MainTexel(vec2 uv) {
  int slot = int(v_mode.w);
  if (slot > 7) return vec4(1.0);
  float bias = (v_mode.x == 0.0 ? v_edge.z : 0.0) - 0.5;
#if MANY_TEXTURES
  if (slot > 3) {
    if (slot > 5) return slot == 7 ? SAMPLE(7) : SAMPLE(6);
    return slot == 5 ? SAMPLE(5) : SAMPLE(4);
  }
  if (slot > 1) return slot == 3 ? SAMPLE(3) : SAMPLE(2);
  if (slot == 1) return SAMPLE(1);
#endif
  return SAMPLE(0);
}

float BoxDistance(vec2 point, vec2 half_size, float radius) {
  vec2 corner = abs(point) - half_size + radius;
  return length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
}

float PixelWidth(vec2 point) { return max(0.7071 * length(vec4(dFdx(point), dFdy(point))), 1e-5); }

float Coverage(float outside, float pixel, float softness) {
  float cover = clamp(0.5 - outside / max(pixel, softness), 0.0, 1.0);
  return softness > pixel ? smoothstep(0.0, 1.0, cover) : cover;
}

#if MASKS
uniform int u_mask_count;
uniform mat3x2 u_mask_space[3];
uniform vec4 u_mask_shape[3];  // half size, radius, inverted
uniform vec4 u_mask_uv[3];
uniform sampler2D u_mask_textures[3];

float MaskCoverage(int index, sampler2D picture) {
  vec2 point = u_mask_space[index] * vec3(v_position_uv.xy, 1.0);
  vec4 shape = u_mask_shape[index];
  vec2 uv = mix(u_mask_uv[index].xy, u_mask_uv[index].zw, 0.5 + vec2(0.5, -0.5) * point / shape.xy);
  float cover = Coverage(BoxDistance(point, shape.xy, shape.z), PixelWidth(point), 0.0) * texture(picture, uv).a;
  return abs(shape.w - cover);
}
#endif

void main() {
  float pixel = PixelWidth(v_local);
  vec4 color = MainTexel(v_position_uv.zw);
  float cover = 1.0;
  if (v_mode.x == 1.0) {
    float outside = BoxDistance(v_local, v_half_size, v_edge.x);
    cover = Coverage(outside, pixel, v_edge.z);
    if (v_edge.y > 0.0) cover -= Coverage(outside + v_edge.y, pixel, v_edge.z);
  } else if (v_mode.x == 2.0) {
    cover = Coverage(0.5 - color.r - v_edge.x, pixel, v_edge.z) * min(color.r * 32.0, 1.0);
    color = vec4(1.0);
  }
  color = Shade(color, v_position_uv.zw);
#if MASKS
  cover *= MaskCoverage(0, u_mask_textures[0]);
  if (u_mask_count > 1) cover *= MaskCoverage(1, u_mask_textures[1]);
  if (u_mask_count > 2) cover *= MaskCoverage(2, u_mask_textures[2]);
#endif
  o_color = mix(color, color.aaaa, v_mode.y) * v_color * cover;
  o_color.a *= 1.0 - v_mode.z;
})";
// More than array sizes depends on these numbers. Samplers in an array can only be picked by a
// constant index in this GLSL version, so MainTexel spells out each slot, and a slot above 7 means
// plain white. Masks are spelled out too, and the first applies whatever u_mask_count says.
// Coverage is 0.5 on an edge and reaches 0 and 1 half a pixel to either side. A ring subtracts the
// same box moved inwards: for a width of 2, a place 1 inside gives 1 - 0, and 4 inside gives 1 -
// 1.
static_assert(DrawList::kMaxTextures == 8 && Clip::kMaxMasks == 3, "the fragment source has these sizes written out");

void Attach(GLuint program, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  std::array<char, 1024> message{};
  glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
  glAttachShader(program, shader);
  // An attached shader is only marked here and goes away with the program. Deleted before it was
  // attached, it would be gone at once.
  glDeleteShader(shader);
  if (!compiled) throw std::runtime_error(message.data());
}

GLuint Link(const Shader& shader, Program::Features features) {
  const GLuint program = glCreateProgram();
  Attach(program, GL_VERTEX_SHADER, kVertexSource);
  // The version must be the first line, and the material's source must come before the shared code
  // that calls its Shade. Both sources are arguments, not part of the format, so their braces are
  // left alone.
  Attach(program, GL_FRAGMENT_SHADER,
         fmt::format("#version 300 es\n#define MANY_TEXTURES {:d}\n#define MASKS {:d}\nprecision highp float;\n{}\n{}",
                     features.many_textures, features.masks, shader.Source(), kFragmentSource));
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  std::array<char, 1024> message{};
  glGetProgramInfoLog(program, message.size(), nullptr, message.data());
  throw std::runtime_error(message.data());
}

void FindSlots(Program& program) {
  GLint count = 0;
  glGetProgramiv(program.handle, GL_ACTIVE_UNIFORMS, &count);
  for (GLint index = 0; index < count; ++index) {
    std::array<char, 128> buffer{};
    GLint length = 0;
    GLenum type = 0;
    glGetActiveUniform(program.handle, index, buffer.size(), nullptr, &length, &type, buffer.data());
    const std::string name = buffer.data();
    // The prefix marks the shared code's own uniforms, so a material's uniform named this way
    // would never become a slot.
    if (name.starts_with("u_")) continue;
    const GLint location = glGetUniformLocation(program.handle, name.c_str());
    if (type == GL_FLOAT_VEC4) program.color_slots.push_back({name, location});
    if (type == GL_SAMPLER_2D) {
      // A sampler's place in texture_slots gives its unit: the first gets kFirstSlotUnit, the
      // second the unit after it. The order is the one in which GL lists the uniforms.
      glUniform1i(location, Program::kFirstSlotUnit + static_cast<int>(program.texture_slots.size()));
      program.texture_slots.push_back(name);
    }
  }
}

Program Compile(const Shader& shader, Program::Features features) {
  Program program;
  program.handle = Link(shader, features);
  // glUniform calls act on the program in use, so this must come before the units are set here and
  // in FindSlots.
  glUseProgram(program.handle);
  // Gives -1 for a uniform the program lacks, such as the mask ones when masks are off. GL ignores
  // values set at -1.
  const auto locate = [&](const char* name) { return glGetUniformLocation(program.handle, name); };
  program.view = locate("u_view");
  program.mask_count = locate("u_mask_count");
  program.mask_space = locate("u_mask_space");
  program.mask_shape = locate("u_mask_shape");
  program.mask_uv = locate("u_mask_uv");
  std::array<GLint, DrawList::kMaxTextures + Clip::kMaxMasks> units{};
  std::iota(units.begin(), units.end(), 0);
  glUniform1iv(locate("u_textures"), DrawList::kMaxTextures, units.data());
  glUniform1iv(locate("u_mask_textures"), Clip::kMaxMasks, &units[Program::kFirstMaskUnit]);
  FindSlots(program);
  return program;
}

}  // namespace

// With 8 textures and 3 masks, units 0 to 7 hold textures, 8 to 10 masks, and the material's slots
// start at 11.
const int Program::kFirstMaskUnit = DrawList::kMaxTextures;
const int Program::kFirstSlotUnit = DrawList::kMaxTextures + Clip::kMaxMasks;

const Program& Program::For(const Shader& shader, Features features) {
  // A map's entries stay where they are as it grows, so the references handed out remain valid.
  // The name stands for the shader in the key: two shaders with one name would share a program.
  static std::map<std::pair<std::string, Features>, Program> programs;
  const std::pair key(shader.Name(), features);
  if (const auto found = programs.find(key); found != programs.end()) return found->second;
  try {
    // Compile runs before the entry is made, so a failure leaves nothing behind in the map.
    return programs.emplace(key, Compile(shader, features)).first->second;
  } catch (const std::runtime_error& error) {
    // Without a rethrow, a default shader that fails would call For on itself endlessly.
    if (&shader == Shader::Default().get()) throw;
    Log::Error("The shader {} does not compile: {}", shader.Name(), error.what());
    // Stores a copy of the default program, with the same GL handle, under the failed shader's
    // key. Later calls with these features find it and neither compile nor log again.
    return programs.emplace(key, For(*Shader::Default(), features)).first->second;
  }
}

}  // namespace tidemates
