// Columns, rows and grids. They skip inactive children and take over the anchors and positions of the rest.
//
// A child is set only when its place in the group changes, so it may be tweened away from that place in between.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/ui/layout.h"

namespace tidemates {

enum class ChildAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENUM_NAMES(ChildAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

class LayoutGroup : public LayoutController {
 public:
  static void Describe(Schema<LayoutGroup>& schema);

  const Insets& Padding() const { return padding_; }
  void SetPadding(const Insets& padding);
  void SetAlignment(ChildAlignment alignment);

  // What the children and the padding ask for together.
  virtual LayoutSize Measure(Axis axis) const = 0;
  void ForgetPlaces() override { places_.clear(); }

 protected:
  std::vector<SceneObject*> LaidOutChildren() const;
  // Both sides together.
  float PaddingAlong(Axis axis) const;
  float InnerLength(Axis axis) const { return Along(ObjectRef().Size(), axis) - PaddingAlong(axis); }
  // 0 at the left or top, 1 at the right or bottom.
  float AlignmentAlong(Axis axis) const;
  // `index` counts the laid-out children; `span` starts inside the padding, at the left or top.
  void Place(std::size_t index, SceneObject& child, Axis axis, LayoutSpan span);

 private:
  struct GivenPlace {
    Ref<SceneObject> child;
    // For each axis: the pivot's position, and the length.
    std::array<std::optional<Vec2>, 2> along;
  };

  Insets padding_;
  ChildAlignment align_ = ChildAlignment::TopLeft;
  std::vector<GivenPlace> places_;
};

// Children keep their own size along an axis unless the group controls it. Expanding shares out the spare room.
class LinearLayout : public LayoutGroup {
 public:
  static void Describe(Schema<LinearLayout>& schema);

  // May be negative.
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing);

  LayoutSize Measure(Axis axis) const override;
  void PlaceChildren(Axis axis) override;

 protected:
  explicit LinearLayout(Axis direction) : direction_(direction) {}

 private:
  bool Controls(Axis axis) const { return axis == Axis::Horizontal ? controlWidth_ : controlHeight_; }
  std::vector<LayoutSize> MeasureChildren(const std::vector<SceneObject*>& children, Axis axis) const;

  Axis direction_;
  float spacing_ = 0;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
  bool expandWidth_ = false;
  bool expandHeight_ = false;
  bool reverse_ = false;
};

class VerticalLayout final : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(Axis::Vertical) {}
};

class HorizontalLayout final : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(Axis::Horizontal) {}
};

// Equal cells, filled row by row. With neither `columns` nor `rows` it has as many columns as fit.
class GridLayout final : public LayoutGroup {
 public:
  static void Describe(Schema<GridLayout>& schema);

  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size);
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 spacing);
  void SetColumns(int columns);

  LayoutSize Measure(Axis axis) const override;
  void PlaceChildren(Axis axis) override;

 private:
  int ColumnsFor(int cells) const;
  float LengthOf(int cells, Axis axis) const;
  // The cell as laid out: with `stretchCells` and a count of columns, as wide as they fill the group, never narrower
  // than `cellSize`.
  Vec2 Cell() const;

  Vec2 cellSize_{100, 100};
  bool stretchCells_ = false;
  Vec2 spacing_;
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace tidemates
