/*
 * Raises a refresh event when a list is let go while its pull-down marker overlaps the viewport.
 * At start it puts a ReleaseReceiver on the scroller's object and subscribes to it; the overlap is
 * tested at the moment of release, not during the drag.
 */
#include "core/widgets/scroll_view_refresher.h"

#include "core/util/extensions.h"

namespace tidemates {
namespace {

// Hears the finger leave the list even when the press began on one of its rows.
class ReleaseReceiver : public Component, public PressObserver {
 public:
  Event<> onRelease;

 private:
  bool OnPressBegan(const PointerEvent&) override { return false; }
  void OnPressEnded(const PointerEvent& event) override {
    // A cancelled press ends without a refresh.
    if (!event.cancelled) onRelease.Raise();
  }
};

}  // namespace

REGISTER_COMPONENT(ScrollViewRefresher);

void ScrollViewRefresher::Describe(Schema<ScrollViewRefresher>& schema) {
  schema.Field("viewport", &ScrollViewRefresher::viewport_).Required();
  schema.Field("pullDownMarker", &ScrollViewRefresher::pullDownMarker_).Required();
  schema.Field("scroller", &ScrollViewRefresher::scroller_);
  schema.Field("onPullDownRefresh", &ScrollViewRefresher::onPullDownRefresh, &BoundEvent<>::bindings);
}

void ScrollViewRefresher::OnStarted() {
  // Without a scroller the widget only warns, and never raises its event.
  if (!scroller_) return Log::Warning("Failed to add a pointer receiver to the library's scroll view");
  // An existing receiver is reused, so several refreshers on one list share it.
  scroller_->Object()->GetOrAddComponent<ReleaseReceiver>()->onRelease.Subscribe(this, [this] {
    if (Extensions::RectExtensions::WorldSpaceOverlaps(pullDownMarker_, viewport_)) onPullDownRefresh.Raise();
  });
}

}  // namespace tidemates
