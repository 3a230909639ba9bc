/*
 * Builds triangle meshes whose vertices and indices lie in two shared arrays, divided into parts
 * by texture and material. Use opens a part, and the Add methods append to the last one, opening a
 * part without a texture if there is none. A part stores only where it starts, and it ends where
 * the next begins, so geometry can be added only at the end. Indices count from the start of the
 * whole mesh, not of the part.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace tidemates {
namespace {

// How far a box's quad reaches beyond its edge, to leave room for the smoothing.
constexpr float kEdgeMargin = 2;

// NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and much faster than lround.
std::uint8_t ToByte(float channel) { return channel > 0 ? static_cast<int>(std::min(channel, 1.0f) * 255 + 0.5f) : 0; }

// Only position, uv, local and colour are blended. The rest, such as the box's cut and radius, is
// taken from `from`, which suits triangles whose corners agree on it.
Vertex Between(const Vertex& from, const Vertex& to, float t) {
  Vertex vertex = from;
  vertex.position = glm::mix(from.position, to.position, t);
  vertex.uv = glm::mix(from.uv, to.uv, t);
  vertex.local = glm::mix(from.local, to.local, t);
  vertex.color = ToRgba(Mix(ToColor(from.color), ToColor(to.color), t));
  return vertex;
}

}  // namespace

// Channels are clamped to 0 to 1 and rounded, so 0.5 gives 128. A byte that goes through ToColor
// and back is unchanged.
Rgba ToRgba(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

Color ToColor(Rgba pixel) { return {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f}; }

void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  parts_.clear();
}

void Mesh::Use(const TexturePtr& texture, const MaterialPtr& material) {
  // Repeating the current texture and material continues the part, which saves splitting the mesh.
  if (!parts_.empty() && parts_.back().texture == texture && parts_.back().material == material) return;
  parts_.push_back(
      {texture, material, static_cast<std::uint32_t>(vertices_.size()), static_cast<std::uint32_t>(indices_.size())});
}

void Mesh::AddTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
  // Checked before anything is appended, so a call that throws leaves the mesh as it was.
  if (indices.size() % 3 != 0 || std::ranges::any_of(indices, [&](auto index) { return index >= vertices.size(); })) {
    throw std::invalid_argument("the indices do not make triangles of the vertices");
  }
  if (parts_.empty()) Use(nullptr);
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // The caller's indices count from its own vertices: in a mesh that has 8, the indices 0, 1, 2
  // become 8, 9, 10.
  for (const std::uint32_t index : indices) indices_.push_back(first + index);
}

// The corners must go round the outline, since the quad is split along the line from a to c. The
// returned span lets the caller adjust the new vertices, but it holds only until more are added.
std::span<Vertex> Mesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  if (parts_.empty()) Use(nullptr);
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  vertices_.insert(vertices_.end(), {a, b, c, d});
  return Vertices().last(4);
}

std::span<Vertex> Mesh::AddRect(const Rect& rect, Rgba color, const UvRect& uv) {
  // The corners run from bottom left by way of the top to bottom right. With y up, the lower edge
  // takes the uv of the picture's bottom.
  return AddQuad({rect.min, {uv.top_left.x, uv.bottom_right.y}, color}, {{rect.min.x, rect.max.y}, uv.top_left, color},
                 {rect.max, {uv.bottom_right.x, uv.top_left.y}, color},
                 {{rect.max.x, rect.min.y}, uv.bottom_right, color});
}

std::span<Vertex> Mesh::AddBox(const RoundedBox& box, Rgba color, const UvRect& uv) {
  const Vec2 half_size = box.rect.Size() / 2.0f;
  // A box without an area adds nothing and returns an empty span, so callers cannot count on four
  // vertices.
  if (half_size.x <= 0 || half_size.y <= 0) return {};
  const float margin = kEdgeMargin + box.softness / 2;
  // The uv grows with the quad, so that the picture still ends at the box's edge. A box of 100 by
  // 50 with softness 4 has a margin of 4, and a uv from 0 to 1 widens by 0.04 across and 0.08 up.
  const Vec2 uv_margin = (uv.bottom_right - uv.top_left) * margin / box.rect.Size();
  const std::span<Vertex> quad = AddRect({box.rect.min - margin, box.rect.max + margin}, color,
                                         {uv.top_left - uv_margin, uv.bottom_right + uv_margin});
  for (Vertex& vertex : quad) {
    vertex.cut = Vertex::Cut::Box;
    // Measured from the box's centre in its own units, and it stays so when a draw list later
    // transforms the positions.
    vertex.local = vertex.position - box.rect.Center();
    vertex.half_size = half_size;
    vertex.radius = std::clamp(box.radius, 0.0f, std::min(half_size.x, half_size.y));
    vertex.ring = box.ring;
    vertex.softness = box.softness;
  }
  return quad;
}

std::span<Vertex> Mesh::Append(const Mesh& other) {
  // One offset serves all parts, because the other mesh's vertices are copied whole and in order.
  const auto offset = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t part = 0; part < other.parts_.size(); ++part) {
    Use(other.parts_[part].texture, other.parts_[part].material);
    const std::span<const Vertex> vertices = other.VerticesOf(part);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (const std::uint32_t index : other.IndicesOf(part)) indices_.push_back(offset + index);
  }
  return Vertices().subspan(offset);
}

// Keeps what lies on the side that `normal` points to, including the line itself. Each triangle is
// walked edge by edge: corners on the kept side are taken over, and a new one is made where an
// edge crosses. Kept triangles get vertices of their own, even where they shared them before.
Mesh Mesh::Clipped(Vec2 point, Vec2 normal) const {
  static constexpr std::array<std::uint32_t, 6> kFan = {0, 1, 2, 0, 2, 3};
  Mesh kept;
  for (std::size_t part = 0; part < parts_.size(); ++part) {
    kept.Use(parts_[part].texture, parts_[part].material);
    for (auto indices = IndicesOf(part); !indices.empty(); indices = indices.subspan(3)) {
      // One line cuts a triangle into at most four corners.
      std::array<Vertex, 4> polygon;
      std::size_t corners = 0;
      for (std::size_t i = 0; i < 3; ++i) {
        const Vertex& from = vertices_[indices[i]];
        const Vertex& to = vertices_[indices[(i + 1) % 3]];
        const float from_side = glm::dot(from.position - point, normal);
        const float to_side = glm::dot(to.position - point, normal);
        if (from_side >= 0) polygon[corners++] = from;
        // The sides differ here, so the divisor is never zero. Distances of 3 and -1 put the
        // crossing at 3/4 of the edge, and the length of `normal` cancels out.
        if ((from_side >= 0) != (to_side >= 0))
          polygon[corners++] = Between(from, to, from_side / (from_side - to_side));
      }
      // Three corners use the first three entries of the fan, four use all six.
      if (corners >= 3) kept.AddTriangles(std::span(polygon).first(corners), std::span(kFan).first(3 * (corners - 2)));
    }
  }
  return kept;
}

// `part` must exist. A part that was opened but never filled gives an empty span.
std::span<const Vertex> Mesh::VerticesOf(std::size_t part) const {
  const std::size_t end = part + 1 < parts_.size() ? parts_[part + 1].first_vertex : vertices_.size();
  return std::span(vertices_).first(end).subspan(parts_[part].first_vertex);
}

std::span<const std::uint32_t> Mesh::IndicesOf(std::size_t part) const {
  const std::size_t end = part + 1 < parts_.size() ? parts_[part + 1].first_index : indices_.size();
  return std::span(indices_).first(end).subspan(parts_[part].first_index);
}

}  // namespace tidemates
