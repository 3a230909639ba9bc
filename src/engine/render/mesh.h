// Triangles to draw, in the local units of the object that shows them (y up).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace tidemates {

// Clamps each channel to 0..1.
Rgba ToRgba(Color color);
Color ToColor(Rgba pixel);

// Texture coordinates count from a texture's top left corner.
struct UvRect {
  Vec2 top_left{0, 0};
  Vec2 bottom_right{1, 1};
};

// Custom meshes need only the first three fields: `Vertex{position, uv, ToRgba(color)}`.
struct Vertex {
  // What cuts the pixels out: nothing, a rounded box, or the distances in a glyph texture.
  enum class Cut : std::uint8_t { None, Box, Glyph };

  Vec2 position{};
  Vec2 uv{};
  Rgba color{255, 255, 255, 255};

  Cut cut = Cut::None;
  std::uint8_t silhouette = 0;  // 1: only the texture's alpha counts
  std::uint8_t additive = 0;    // 1: adds light to what lies behind
  std::uint8_t slot = 0;        // set by the draw list
  Vec2 local{};                 // box: the place from its centre; glyph: the place in the font's units of distance
  Vec2 half_size{};             // glyph: x is the units of distance that one local unit makes
  float radius = 0;             // box: of the corners; glyph: how much it is fattened
  float ring = 0;               // box only; above 0, just a rim of this width is drawn
  float softness = 0;           // the width of the blurred edge; uncut, by how many mip levels to blur the texture
};

struct RoundedBox {
  Rect rect;
  float radius = 0;
  float ring = 0;
  float softness = 0;
};

class Mesh {
 public:
  // A run of triangles with one texture and material; it ends where the next begins.
  struct Part {
    TexturePtr texture;    // null: the material's main texture, or else plain colour
    MaterialPtr material;  // null: the default shader
    std::uint32_t first_vertex = 0;
    std::uint32_t first_index = 0;
  };

  void Clear();
  bool Empty() const { return indices_.empty(); }

  // Chooses what the triangles added from now on are drawn with.
  void Use(const TexturePtr& texture, const MaterialPtr& material = nullptr);
  // `indices` count from the first of `vertices`, three for a triangle.
  void AddTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
  // Corners in order around the quad. These return the new vertices, valid until more are added.
  std::span<Vertex> AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  std::span<Vertex> AddRect(const Rect& rect, Rgba color, const UvRect& uv = {});
  std::span<Vertex> AddBox(const RoundedBox& box, Rgba color, const UvRect& uv = {});
  std::span<Vertex> Append(const Mesh& other);

  // What lies on the side of the line through `point` that `normal` points to.
  Mesh Clipped(Vec2 point, Vec2 normal) const;

  std::span<Vertex> Vertices() { return vertices_; }
  std::span<const Vertex> Vertices() const { return vertices_; }
  std::span<const Part> Parts() const { return parts_; }
  std::span<const Vertex> VerticesOf(std::size_t part) const;
  // These count from the mesh's first vertex.
  std::span<const std::uint32_t> IndicesOf(std::size_t part) const;

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Part> parts_;
};

}  // namespace tidemates
