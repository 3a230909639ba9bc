// The item shop's row of pictures: it comes to rest with one of them in the middle, larger and brighter than the rest.
#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/ui/pointer.h"

namespace tidemates {

class Image;
class ScrollView;

// One picture of the row.
class InGameItemData : public Component {
 public:
  static void Describe(Schema<InGameItemData>& schema);

  Ref<Image> image;
  int index = 0;
};

class SwipeItemShop : public Component, public PressObserver {
 public:
  static void Describe(Schema<SwipeItemShop>& schema);

  // Selects the middle item.
  void Init(std::vector<Ref<InGameItemData>> items);
  // Ignores an index outside the row. While the finger is `held` the row stays where it is.
  void Select(int index, bool held = false);
  // For good: the current item grows and the others go.
  void Stop();

  Event<int> onSelected;

 private:
  void Update() override;
  bool OnPressBegan(const PointerEvent& event) override;
  void OnPressEnded(const PointerEvent& event) override;

  // Scroll positions run from 0 at the first item to 1 at the last.
  float PositionOf(int index) const { return static_cast<float>(index) * distance_; }

  float sensitivity_ = 10;  // a swipe counts from 1 / sensitivity of the way to the next item
  Ref<ScrollView> scrollView_;
  Color backColor_;

  std::vector<Ref<InGameItemData>> items_;
  float distance_ = 1;
  float scrollPos_ = 0;
  int currentPosition_ = 0;
  int lastPosition_ = 0;  // at the press
  bool init_ = false;
  bool placed_ = false;
  bool held_ = false;
};

}  // namespace tidemates
