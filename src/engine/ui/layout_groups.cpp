/*
 * Measures and places the children of rows, columns and grids, one axis at a time. `Measure` tells
 * an outer group or a fitter what the group asks for; `PlaceChildren` splits the room inside the
 * padding into one span per child and hands each to `Place`, which writes the anchors, position
 * and size. Both start from the same filtered list of children. `Place` remembers what it gave at
 * each index and writes only what differs, which is what lets repeated passes settle.
 */
#include "engine/ui/layout_groups.h"

#include <algorithm>

#include "engine/ui/component_cast.h"

namespace tidemates {

REGISTER_COMPONENT(VerticalLayout);
REGISTER_COMPONENT(HorizontalLayout);
REGISTER_COMPONENT(GridLayout);

namespace {

constexpr Vec2 kTopLeft{0, 1};

// For a positive `divisor`: 7 by 3 gives 9 / 3 = 3, and 0 gives 0.
int DivideRoundingUp(int amount, int divisor) { return (amount + divisor - 1) / divisor; }

// A child that fits itself has the size that it asks for, even before it has been given it.
float OwnLength(SceneObject& child, Axis axis) {
  for (const auto& component : child.OwnedComponents()) {
    if (!component->ActiveAndEnabled()) continue;
    // `Arrange` gets to the child only after its group has placed it, so its fitters run here
    // ahead of time. Measuring can therefore resize the child.
    if (auto* controller = ComponentCast<LayoutController>(*component)) controller->FitSelf(axis);
  }
  return Along(child.Size(), axis);
}

}  // namespace

void LayoutGroup::Describe(Schema<LayoutGroup>& schema) {
  schema.Field("padding", &LayoutGroup::padding_);
  schema.Field("align", &LayoutGroup::align_);
}

void LayoutGroup::SetPadding(const Insets& padding) {
  padding_ = padding;
  MarkSceneChanged();
}

void LayoutGroup::SetAlignment(ChildAlignment alignment) {
  align_ = alignment;
  MarkSceneChanged();
}

std::vector<SceneObject*> LayoutGroup::LaidOutChildren() const {
  std::vector<SceneObject*> children;
  for (const auto& child : ObjectRef().OwnedChildren()) {
    if (!child->ActiveSelf()) continue;
    const bool ignored = std::ranges::any_of(child->OwnedComponents(), [](const auto& component) {
      const auto* element = ComponentCast<LayoutElement>(*component);
      return element && element->Enabled() && element->IgnoreLayout();
    });
    if (!ignored) children.push_back(child.get());
  }
  return children;
}

float LayoutGroup::PaddingAlong(Axis axis) const {
  return axis == Axis::Horizontal ? padding_.left + padding_.right : padding_.top + padding_.bottom;
}

float LayoutGroup::AlignmentAlong(Axis axis) const {
  // Depends on the enum's order, three to a row: `BottomLeft` is 6, so 6 % 3 = 0 is the left, and
  // 6 / 3 = 2, halved to 1, is the bottom.
  const int cell = static_cast<int>(align_);
  return static_cast<float>(axis == Axis::Horizontal ? cell % 3 : cell / 3) / 2;
}

void LayoutGroup::Place(std::size_t index, SceneObject& child, Axis axis, LayoutSpan span) {
  const Vec2 pivot = child.Pivot();
  // Measured from the parent's top left corner to the child's pivot. Y points up, hence the minus
  // sign and `1 - pivot.y`: with 10 of padding, a start of 20, a length of 40 and a pivot at 0.5,
  // the vertical position is -(10 + 20 + 20) = -50.
  const float position = axis == Axis::Horizontal ? padding_.left + span.start + span.length * pivot.x
                                                  : -(padding_.top + span.start + span.length * (1 - pivot.y));

  if (places_.size() <= index) places_.resize(index + 1);
  if (places_[index].child != &child) {
    // The place that it had further on would pass for its present one when the group grows again.
    for (GivenPlace& later : std::span(places_).subspan(index)) {
      if (later.child == &child) later = {};
    }
    // Starts with neither axis given, so a child that is new at this index gets both written.
    places_[index] = {&child, {}};
  }
  std::optional<Vec2>& given = places_[index].along[static_cast<int>(axis)];
  // The remembered place is not enough by itself: under other anchors the same position and
  // `size_delta` would mean something else.
  const bool anchored = child.AnchorMin() == kTopLeft && child.AnchorMax() == kTopLeft;
  if (anchored && given == Vec2(position, span.length)) return;
  given = Vec2(position, span.length);

  Placement placement = child.GetPlacement();
  if (!anchored) {
    // New anchors change the meaning of the other axis too, so its record is dropped and the next
    // call for that axis writes it afresh. With both anchors on one point `size_delta` is the
    // whole size, so the present size is kept there until then.
    places_[index].along[1 - static_cast<int>(axis)].reset();
    placement.size_delta = child.Size();
    placement.anchor_min = placement.anchor_max = kTopLeft;
  }
  Along(placement.anchored_position, axis) = position;
  Along(placement.size_delta, axis) = span.length;
  child.SetPlacement(placement);
}

void LinearLayout::Describe(Schema<LinearLayout>& schema) {
  schema.Base<LayoutGroup>();
  schema.Field("spacing", &LinearLayout::spacing_);
  schema.Field("controlWidth", &LinearLayout::controlWidth_);
  schema.Field("controlHeight", &LinearLayout::controlHeight_);
  schema.Field("expandWidth", &LinearLayout::expandWidth_);
  schema.Field("expandHeight", &LinearLayout::expandHeight_);
  schema.Field("reverse", &LinearLayout::reverse_);
}

void LinearLayout::SetSpacing(float spacing) {
  spacing_ = spacing;
  MarkSceneChanged();
}

std::vector<LayoutSize> LinearLayout::MeasureChildren(const std::vector<SceneObject*>& children, Axis axis) const {
  const bool expands = axis == Axis::Horizontal ? expandWidth_ : expandHeight_;
  std::vector<LayoutSize> sizes;
  sizes.reserve(children.size());
  for (SceneObject* child : children) {
    LayoutSize& size = sizes.emplace_back();
    if (Controls(axis)) {
      size = MeasureLayout(*child, axis);
    } else {
      // Equal minimum and preferred sizes keep `Distribute` from shrinking or growing a child that
      // the group does not control.
      size.min = size.preferred = OwnLength(*child, axis);
    }
    // Raises a share of 0 to 1 but keeps a larger one, so an element asking for 2 still gets twice
    // as much.
    if (expands) size.flexible = std::max(size.flexible, 1.0f);
  }
  return sizes;
}

LayoutSize LinearLayout::Measure(Axis axis) const {
  const std::vector<LayoutSize> sizes = MeasureChildren(LaidOutChildren(), axis);
  // The order of the children matters to neither the sum nor the largest, so `reverse_` plays no
  // part here.
  LayoutSize total = axis == direction_ ? SumOf(sizes, spacing_) : LargestOf(sizes);
  total.min += PaddingAlong(axis);
  total.preferred += PaddingAlong(axis);
  return total;
}

void LinearLayout::PlaceChildren(Axis axis) {
  std::vector<SceneObject*> children = LaidOutChildren();
  // Done before measuring, so that `sizes`, `slots` and the indexes given to `Place` all follow
  // the same order.
  if (reverse_) std::ranges::reverse(children);
  const std::vector<LayoutSize> sizes = MeasureChildren(children, axis);
  const float room = InnerLength(axis);
  const float alignment = AlignmentAlong(axis);
  const std::vector<LayoutSpan> slots = axis == direction_ ? Distribute(sizes, room, spacing_, alignment)
                                                           : std::vector<LayoutSpan>(sizes.size(), {0, room});

  for (std::size_t i = 0; i < children.size(); ++i) {
    const LayoutSize& size = sizes[i];
    const LayoutSpan& slot = slots[i];
    const bool fills = Controls(axis) && size.flexible > 0;
    // An uncontrolled child of 60 in a slot of 100 stays at 60 and, centred, starts 20 into it; a
    // controlled flexible one takes all 100. The minimum wins over a smaller slot: 60 in 40,
    // centred, starts at -10 and sticks out on both sides.
    const float length = std::max(size.min, fills ? slot.length : std::min(slot.length, size.preferred));
    Place(i, *children[i], axis, {slot.start + (slot.length - length) * alignment, length});
  }
}

void GridLayout::Describe(Schema<GridLayout>& schema) {
  schema.Base<LayoutGroup>();
  schema.Field("cellSize", &GridLayout::cellSize_);
  schema.Field("spacing", &GridLayout::spacing_);
  schema.Field("columns", &GridLayout::columns_);
  schema.Field("rows", &GridLayout::rows_);
  schema.Field("stretchCells", &GridLayout::stretchCells_);
}

void GridLayout::SetCellSize(Vec2 size) {
  cellSize_ = size;
  MarkSceneChanged();
}

void GridLayout::SetSpacing(Vec2 spacing) {
  spacing_ = spacing;
  MarkSceneChanged();
}

void GridLayout::SetColumns(int columns) {
  columns_ = columns;
  MarkSceneChanged();
}

// A count of columns goes before a count of rows. The result is at least 1, since callers divide
// by it.
int GridLayout::ColumnsFor(int cells) const {
  if (columns_ > 0) return columns_;
  if (rows_ > 0) return std::max(DivideRoundingUp(cells, rows_), 1);
  constexpr float kTolerance = 0.01f;
  const float pitch = std::max(cellSize_.x + spacing_.x, 1.0f);
  // The last column needs no spacing after it, so one is added to the room: 320 with cells of 100
  // and spacing of 10 gives 330 / 110 = 3. The tolerance keeps a rounding error from losing that
  // third column.
  return std::max(static_cast<int>((InnerLength(Axis::Horizontal) + spacing_.x + kTolerance) / pitch), 1);
}

Vec2 GridLayout::Cell() const {
  if (!stretchCells_ || columns_ <= 0) return cellSize_;
  // With 3 columns, spacing of 10 and 500 inside the padding, a cell may be (500 - 20) / 3 = 160
  // wide.
  const float room =
      (InnerLength(Axis::Horizontal) - spacing_.x * static_cast<float>(columns_ - 1)) / static_cast<float>(columns_);
  return {std::max(cellSize_.x, room), cellSize_.y};
}

float GridLayout::LengthOf(int cells, Axis axis) const {
  const int columns = ColumnsFor(cells);
  const auto lines = static_cast<float>(axis == Axis::Horizontal ? std::min(columns, cells)  //
                                                                 : DivideRoundingUp(cells, columns));
  // 7 cells in 3 columns make 3 lines, so cells of 100 with spacing of 10 take 320. The `max`
  // keeps an empty grid from counting a negative gap.
  return lines * Along(Cell(), axis) + std::max(lines - 1, 0.0f) * Along(spacing_, axis);
}

LayoutSize GridLayout::Measure(Axis axis) const {
  const float length = LengthOf(static_cast<int>(LaidOutChildren().size()), axis) + PaddingAlong(axis);
  const bool wraps = axis == Axis::Horizontal && columns_ <= 0 && rows_ <= 0;
  // A wrapping grid can shrink to one column, so its minimum width is one cell, and its flexible
  // share asks for room for more. The `min` leaves an empty grid with its padding alone.
  return {wraps ? std::min(length, cellSize_.x + PaddingAlong(axis)) : length, length, wraps ? 1.0f : 0.0f};
}

void GridLayout::PlaceChildren(Axis axis) {
  const std::vector<SceneObject*> children = LaidOutChildren();
  const int cells = static_cast<int>(children.size());
  const int columns = ColumnsFor(cells);
  // Aligns the grid as one block; a last row that is not full still begins at the first column.
  const float first = (InnerLength(axis) - LengthOf(cells, axis)) * AlignmentAlong(axis);
  const Vec2 cell = Cell();
  const float pitch = Along(cell + spacing_, axis);
  for (int i = 0; i < cells; ++i) {
    const int line = axis == Axis::Horizontal ? i % columns : i / columns;
    Place(i, *children[i], axis, {first + static_cast<float>(line) * pitch, Along(cell, axis)});
  }
}

}  // namespace tidemates
