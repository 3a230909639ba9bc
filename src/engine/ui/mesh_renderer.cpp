/*
 * Draws a mesh that other code fills in through `EditMesh`, tinted with the graphic's colour.
 */
#include "engine/ui/mesh_renderer.h"

#include <algorithm>

namespace tidemates {

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Describe(Schema<MeshRenderer>& schema) {
  schema.Base<Graphic>();
  schema.Field("overrideSorting", &MeshRenderer::override_sorting_);
  schema.Field("sortingLayer", &MeshRenderer::sorting_, &Sorting::layer);
  schema.Field("sortingOrder", &MeshRenderer::sorting_, &Sorting::order);
}

Mesh& MeshRenderer::EditMesh() {
  // Marks the scene when the mesh is handed out, not when it is written to, so call this for each
  // edit rather than keeping the reference.
  MarkSceneChanged();
  return mesh_;
}

std::vector<MaterialPtr> MeshRenderer::Materials() const {
  std::vector<MaterialPtr> materials;
  for (const Mesh::Part& part : mesh_.Parts()) {
    // Each material is listed once, in the order of first use.
    if (part.material && std::ranges::count(materials, part.material) == 0) materials.push_back(part.material);
  }
  return materials;
}

void MeshRenderer::BuildMesh(Mesh& mesh) const {
  const std::span<Vertex> vertices = mesh.Append(mesh_);
  if (GetColor() == Color::White()) return;
  // Tints the appended copy only; `mesh_` keeps its colours, so the tint does not build up from
  // one build to the next.
  for (Vertex& vertex : vertices) vertex.color = ToRgba(ToColor(vertex.color) * GetColor());
}

std::optional<Sorting> MeshRenderer::OwnSorting() const {
  return override_sorting_ ? std::optional(sorting_) : std::nullopt;
}

}  // namespace tidemates
