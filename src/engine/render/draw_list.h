// One frame's triangles in the pixels of its target (y up), grouped into as few draw calls as their order allows.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/render/mesh.h"

namespace tidemates {

// A rounded box with soft edges, times the alpha of a picture that is stretched over it.
struct MaskShape {
  Affine from_target;  // to the box's own units, around its centre
  Vec2 half_size;
  float radius = 0;
  bool inverted = false;
  TexturePtr texture;
  UvRect uv;
};

// What of a mesh may be seen.
struct Clip {
  // Of more nested masks than this, the outer ones clip only to their bounds.
  static constexpr int kMaxMasks = 3;

  Rect bounds;
  std::vector<MaskShape> masks;
};

class DrawList {
 public:
  static constexpr int kMaxTextures = 8;

  // One draw call.
  struct Batch {
    const Clip* clip = nullptr;
    MaterialPtr material;  // null for the default shader
    std::vector<TexturePtr> textures;
    bool large = false;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
  };

  void Begin(PixelSize size);
  // `clip` must last until the list is drawn. What lies wholly outside it is left out.
  void Add(const Mesh& mesh, const Affine& to_target, Color tint, const Clip& clip);

  PixelSize Size() const { return size_; }
  std::span<const Vertex> Vertices() const { return vertices_; }
  std::span<const std::uint32_t> Indices() const { return indices_; }
  std::span<const Batch> Batches() const { return batches_; }
  // Each texture that drawing the list binds: those of its batches, their masks and their materials' slots.
  void ForEachTexture(const std::function<void(Texture&)>& visit) const;

 private:
  Batch& BatchFor(const TexturePtr& texture, const MaterialPtr& material, const Clip& clip, const Rect& bounds);

  PixelSize size_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Batch> batches_;
};

// Empty rectangles come out with `max` below `min`.
Rect Intersection(const Rect& a, const Rect& b);
bool HasArea(const Rect& rect);

}  // namespace tidemates
