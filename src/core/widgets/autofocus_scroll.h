// Slides a horizontal list until one of its entries is in view.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class ScrollView;

class AutofocusScroll : public Component {
 public:
  static void Describe(Schema<AutofocusScroll>& schema);

  // By name, in any case. Nothing moves when the first entry of that name is inactive.
  void Focus(std::string_view item_name);

 private:
  Ref<ScrollView> scrollView_;
  // Where the entry comes to rest, from the content's anchor.
  float offsetX_ = 0;
};

}  // namespace tidemates
