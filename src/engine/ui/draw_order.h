// The scene's graphics from back to front, each with what it inherits from the objects above it. Drawing and the hit
// test both read this, so they cannot disagree. It points into the scene: use it at once.
#pragma once

#include <deque>
#include <vector>

#include "engine/ui/graphic.h"

namespace tidemates {

class DrawOrder {
 public:
  struct Entry {
    Graphic* graphic = nullptr;
    Affine to_target;
    const Clip* clip = nullptr;
    float alpha = 1;              // of the groups above
    Color tint = Color::White();  // likewise
    bool takes_touches = true;
    bool has_effects = false;
    Sorting sorting;
    std::size_t sequence = 0;  // by camera, then by place in the tree
  };

  static DrawOrder OfScreen(Vec2 size);
  static DrawOrder OfCamera(const Camera& camera, Vec2 size);

  DrawOrder(DrawOrder&&) = default;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  struct View;
  struct Inherited;

  explicit DrawOrder(Vec2 size);
  void AddScene(const View& view);
  void AddTree(const SceneObject& object, const View& view, Inherited state);
  void Sort();

  std::vector<Entry> entries_;
  std::deque<Clip> clips_;  // the first is the whole target
};

}  // namespace tidemates
