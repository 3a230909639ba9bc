/*
 * Collects meshes into one vertex and one index array, cut into batches that can each be drawn
 * with one call. Begin empties the list for a target size, and then each Add moves a mesh into the
 * target's pixels, tints it and appends it part by part. For each part BatchFor either extends the
 * last batch or opens a new one, and TakeSlot notes in the vertices which of the batch's textures
 * they use. Batches point to the caller's clips and do not copy them.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <ranges>

namespace tidemates {
namespace {

// A mesh that covers more of the target than this gets a batch with one texture, whose program is much cheaper a
// pixel. Without a graphics card that decides the frame rate.
constexpr float kLargeShare = 0.2f;

// Needs at least one vertex, since it starts from the first.
Rect BoundsOf(std::span<const Vertex> vertices) {
  Rect bounds{vertices.front().position, vertices.front().position};
  for (const Vertex& vertex : vertices) {
    bounds.min = glm::min(bounds.min, vertex.position);
    bounds.max = glm::max(bounds.max, vertex.position);
  }
  return bounds;
}

// True if the clip cuts nothing off these bounds, so that drawing with or without it looks the
// same.
bool LeavesWhole(const Clip& clip, const Rect& bounds) {
  return clip.masks.empty() && clip.bounds.Contains(bounds.min) && clip.bounds.Contains(bounds.max);
}

// Multiplies bytes as shares of 255, rounded to the nearest: 128 times 129 gives 65, and anything
// times 255 stays as it is.
std::uint8_t Times(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

std::uint8_t TakeSlot(DrawList::Batch& batch, const TexturePtr& texture) {
  // One past the last real slot stands for no texture.
  if (!texture) return DrawList::kMaxTextures;
  const auto slot = std::ranges::find(batch.textures, texture) - batch.textures.begin();
  if (slot == std::ssize(batch.textures)) batch.textures.push_back(texture);
  return static_cast<std::uint8_t>(slot);
}

}  // namespace

Rect Intersection(const Rect& a, const Rect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

bool HasArea(const Rect& rect) { return rect.Width() > 0 && rect.Height() > 0; }

void DrawList::Begin(PixelSize size) {
  size_ = size;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void DrawList::Add(const Mesh& mesh, const Affine& to_target, Color tint, const Clip& clip) {
  if (mesh.Empty()) return;
  // These are the bounds of the whole mesh, so all its parts are left out or judged large
  // together.
  const Rect bounds = to_target.Bounds(BoundsOf(mesh.Vertices()));
  if (!HasArea(Intersection(bounds, clip.bounds))) return;
  const Rgba factor = ToRgba(tint);
  const bool tinted = factor != Rgba{255, 255, 255, 255};

  for (std::size_t index = 0; index < mesh.Parts().size(); ++index) {
    const Mesh::Part& part = mesh.Parts()[index];
    const Shader* shader = part.material ? part.material->GetShader().get() : nullptr;
    // A material with the plain shader is batched as if there were none, so it can share a call
    // with ordinary graphics. Its blend mode is not lost, as each vertex carries it.
    const bool plain = !shader || shader->Source() == Shader::kPlainSource;
    const bool additive = shader && shader->BlendMode() == Shader::Blend::Add;
    const TexturePtr texture = part.texture || !part.material ? part.texture : part.material->MainTexture();
    // Must come before the indices are appended, because a new batch starts at the current end of
    // the index array. The reference holds only until the next call, which may move the batches.
    Batch& batch = BatchFor(texture, plain ? nullptr : part.material, clip, bounds);
    const std::uint8_t slot = TakeSlot(batch, texture);

    const std::size_t first = vertices_.size();
    const std::span<const Vertex> source = mesh.VerticesOf(index);
    vertices_.insert(vertices_.end(), source.begin(), source.end());
    for (Vertex& vertex : std::span(vertices_).subspan(first)) {
      vertex.position = to_target.Point(vertex.position);
      vertex.slot = slot;
      vertex.additive |= additive;
      if (!tinted) continue;
      Rgba& color = vertex.color;
      color = {Times(color.r, factor.r), Times(color.g, factor.g), Times(color.b, factor.b), Times(color.a, factor.a)};
    }

    const std::span<const std::uint32_t> indices = mesh.IndicesOf(index);
    // May wrap below zero, which unsigned addition undoes: with first 4 and first_vertex 8, index
    // 9 becomes 5.
    const auto shift = static_cast<std::uint32_t>(first) - part.first_vertex;
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    for (std::uint32_t& added : std::span(indices_).last(indices.size())) added += shift;
    batch.index_count += static_cast<std::uint32_t>(indices.size());
  }
}

// A texture used in several places is visited several times. The clips must still be alive.
void DrawList::ForEachTexture(const std::function<void(Texture&)>& visit) const {
  for (const Batch& batch : batches_) {
    for (const TexturePtr& texture : batch.textures) visit(*texture);
    for (const MaskShape& mask : batch.clip->masks) {
      if (mask.texture) visit(*mask.texture);
    }
    if (!batch.material) continue;
    for (const TexturePtr& texture : batch.material->Textures() | std::views::values) {
      if (texture) visit(*texture);
    }
  }
}

// Only the last batch can be extended, since joining an earlier one would draw the mesh beneath
// what came between.
DrawList::Batch& DrawList::BatchFor(const TexturePtr& texture, const MaterialPtr& material, const Clip& clip,
                                    const Rect& bounds) {
  // On a target of 1000 by 2000 pixels, a mesh of 700 by 600 is large, as 420,000 exceeds 400,000.
  const bool large = bounds.Width() * bounds.Height() > kLargeShare * size_.width * size_.height;
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    // Different clips may share a batch if neither cuts this mesh; the batch keeps the clip it
    // has.
    const bool clipped_alike = last.clip == &clip || (LeavesWhole(clip, bounds) && LeavesWhole(*last.clip, bounds));
    const bool brings_texture = texture && std::ranges::find(last.textures, texture) == last.textures.end();
    const int most_textures = large || last.large ? 1 : kMaxTextures;
    // A batch with seven textures takes an eighth but no ninth. Beside a large mesh the limit is
    // one, so a batch that already has two is closed even to its own textures.
    if (clipped_alike && last.material == material && std::ssize(last.textures) + brings_texture <= most_textures) {
      last.large |= large;
      return last;
    }
  }
  return batches_.emplace_back(Batch{&clip, material, {}, large, static_cast<std::uint32_t>(indices_.size()), 0});
}

}  // namespace tidemates
