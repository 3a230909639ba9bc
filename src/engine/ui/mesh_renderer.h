// Shows a mesh that other code builds, such as a skeleton's. It may lie in the world or under a canvas.
#pragma once

#include "engine/ui/graphic.h"

namespace tidemates {

class MeshRenderer : public Graphic {
 public:
  static void Describe(Schema<MeshRenderer>& schema);

  const Mesh& GetMesh() const { return mesh_; }
  // For filling anew; has the next frame drawn.
  Mesh& EditMesh();
  // The materials of the mesh's parts, each once.
  std::vector<MaterialPtr> Materials() const;

  // With the override on, the mesh leaves the tree's order and is sorted among the canvases. Masks still apply.
  void SetSortingLayer(SortingLayer layer) { Change(sorting_.layer, layer); }
  void SetSortingOrder(int order) { Change(sorting_.order, order); }
  int SortingOrder() const { return sorting_.order; }
  void SetOverrideSorting(bool overrides) { Change(override_sorting_, overrides); }

  void BuildMesh(Mesh& mesh) const override;
  std::optional<Sorting> OwnSorting() const override;

 private:
  Mesh mesh_;
  bool override_sorting_ = false;
  Sorting sorting_;
};

}  // namespace tidemates
