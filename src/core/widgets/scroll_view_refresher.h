// Pull to refresh: reports a release of the list while its marker has been pulled into view.
#pragma once

#include "engine/ui/bound_event.h"
#include "engine/ui/scroll_view.h"

namespace tidemates {

class ScrollViewRefresher : public Component {
 public:
  static void Describe(Schema<ScrollViewRefresher>& schema);

  BoundEvent<> onPullDownRefresh;

 private:
  void OnStarted() override;

  Ref<SceneObject> viewport_;
  Ref<SceneObject> pullDownMarker_;
  Ref<ScrollView> scroller_;
};

}  // namespace tidemates
