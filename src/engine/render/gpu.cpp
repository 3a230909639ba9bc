#include "engine/render/gpu.h"

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/platform/platform.h"
#include "engine/render/program.h"

namespace tidemates {
namespace {

// Leaves the one vertex array and its buffers bound for the life of the context.
void CreateBuffers() {
  GLuint array = 0;
  std::array<GLuint, 2> buffers{};
  glGenVertexArrays(1, &array);
  glGenBuffers(2, buffers.data());
  glBindVertexArray(array);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);

  // Each covers neighbouring fields of Vertex.
  static constexpr struct {
    GLint count;
    GLenum type;
    GLboolean normalized;
    std::size_t offset;
  } kAttributes[] = {
      {4, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)},    {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color)},
      {4, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(Vertex, cut)}, {4, GL_FLOAT, GL_FALSE, offsetof(Vertex, local)},
      {3, GL_FLOAT, GL_FALSE, offsetof(Vertex, radius)},
  };
  for (GLuint location = 0; const auto& attribute : kAttributes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location++, attribute.count, attribute.type, attribute.normalized, sizeof(Vertex),
                          reinterpret_cast<const void*>(attribute.offset));
  }
}

void BindAt(int unit, const TexturePtr& texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  texture->Bind();
}

void SetMasks(const Program& program, std::span<const MaskShape> masks) {
  std::vector<float> spaces, shapes, uvs;
  for (int unit = Program::kFirstMaskUnit; const MaskShape& mask : masks) {
    const Affine& space = mask.from_target;
    spaces.insert(spaces.end(), {space.x.x, space.x.y, space.y.x, space.y.y, space.origin.x, space.origin.y});
    shapes.insert(shapes.end(), {mask.half_size.x, mask.half_size.y, mask.radius, mask.inverted ? 1.0f : 0.0f});
    uvs.insert(uvs.end(), {mask.uv.top_left.x, mask.uv.top_left.y, mask.uv.bottom_right.x, mask.uv.bottom_right.y});
    BindAt(unit++, mask.texture ? mask.texture : Texture::White());
  }
  const auto count = static_cast<GLsizei>(masks.size());
  for (int unused = count; unused < Clip::kMaxMasks; ++unused) {
    BindAt(Program::kFirstMaskUnit + unused, Texture::White());
  }
  glUniform1i(program.mask_count, count);
  glUniformMatrix3x2fv(program.mask_space, count, GL_FALSE, spaces.data());
  glUniform4fv(program.mask_shape, count, shapes.data());
  glUniform4fv(program.mask_uv, count, uvs.data());
}

void SetSlots(const Program& program, const Material& material) {
  for (int unit = Program::kFirstSlotUnit; const std::string& slot : program.texture_slots) {
    const TexturePtr texture = material.GetTexture(slot);
    BindAt(unit++, texture ? texture : Texture::Clear());
  }
  for (const Program::ColorSlot& slot : program.color_slots) {
    const Color color = material.GetColor(slot.name);
    glUniform4f(slot.location, color.r, color.g, color.b, color.a);
  }
}

// A software rasteriser compiles a program anew for each mix of kinds of texture in its slots, which takes many frames'
// time and memory that it keeps, and it pays for all eight slots in every pixel. Draw calls cost it little.
bool IsSoftware() {
  static const bool software = [] {
    const std::string_view name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name.starts_with("llvmpipe") || name.starts_with("softpipe");
  }();
  return software;
}

void DrawIndices(std::size_t first, std::size_t end) {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

// One call for each run of triangles that share a texture. Those that have none join any run.
void DrawTextureByTexture(const DrawList& list, const DrawList::Batch& batch) {
  const std::size_t end = batch.first_index + batch.index_count;
  std::size_t run = batch.first_index;
  std::uint8_t bound = 0;
  BindAt(0, batch.textures.front());
  for (std::size_t index = run; index < end; index += 3) {
    const std::uint8_t slot = list.Vertices()[list.Indices()[index]].slot;
    if (slot == bound || slot == DrawList::kMaxTextures) continue;
    DrawIndices(std::exchange(run, index), index);
    bound = slot;
    BindAt(0, batch.textures[slot]);
  }
  DrawIndices(run, end);
}

// A texture's first row is its top one and the screen's its bottom one, so a target is drawn upside down.
void Draw(const DrawList& list, const DrawList::Batch& batch, bool upside_down) {
  const Clip& clip = *batch.clip;
  const PixelSize size = list.Size();
  const bool split = batch.textures.size() > 1 && IsSoftware();
  const Program& program =
      Program::For(batch.material ? *batch.material->GetShader() : *Shader::Default(),
                   {.many_textures = batch.textures.size() > 1 && !split, .masks = !clip.masks.empty()});
  glUseProgram(program.handle);
  const float up = upside_down ? -1 : 1;
  glUniform4f(program.view, 2.0f / size.width, 2.0f * up / size.height, -1, -up);
  if (!clip.masks.empty()) SetMasks(program, clip.masks);
  if (batch.material) SetSlots(program, *batch.material);

  const glm::ivec2 low(glm::round(clip.bounds.min));
  const glm::ivec2 high(glm::round(clip.bounds.max));
  glScissor(low.x, upside_down ? size.height - high.y : low.y, high.x - low.x, high.y - low.y);
  if (split) return DrawTextureByTexture(list, batch);
  for (int unit = 0; const TexturePtr& texture : batch.textures) BindAt(unit++, texture);
  DrawIndices(batch.first_index, batch.first_index + batch.index_count);
}

// A driver may accept frames faster than it draws them and keep each one's work in memory until it is drawn: a
// software rasteriser on a busy machine held 64 frames, 170 MB. The screen waits for all but this many.
constexpr std::size_t kFramesInFlight = 2;
// A frame that has not been drawn after this long is waited for no more, so that a lost device cannot hang the game.
constexpr std::uint64_t kLongestWaitNs = 1'000'000'000;

void LimitFramesInFlight() {
  static std::deque<GLsync> unfinished;
  unfinished.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  glFlush();
  while (unfinished.size() > kFramesInFlight) {
    glClientWaitSync(unfinished.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
    glDeleteSync(unfinished.front());
    unfinished.pop_front();
  }
}

}  // namespace

void SubmitToDevice(const DrawList& list, Color background, Texture* target) {
  Platform::Current().RequireGraphics();
  [[maybe_unused]] static const bool kCreated = (CreateBuffers(), true);
  ReleaseDeadTextures();
  if (target) {
    target->BindAsTarget();
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  glViewport(0, 0, list.Size().width, list.Size().height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(background.r * background.a, background.g * background.a, background.b * background.a, background.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBufferData(GL_ARRAY_BUFFER, list.Vertices().size_bytes(), list.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.Indices().size_bytes(), list.Indices().data(), GL_STREAM_DRAW);
  for (const DrawList::Batch& batch : list.Batches()) Draw(list, batch, target != nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Presenting an off-screen surface flushes nothing, so this does it.
  if (target) {
    glFlush();
  } else {
    LimitFramesInFlight();
  }
}

}  // namespace tidemates
