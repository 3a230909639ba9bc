#include "engine/anim/tween.h"
#include "engine/ui/canvas_group.h"
#include "services/stand_in/sheet.h"

namespace tidemates {

// The spinner of the loading overlay. An outside service's own screen covers the game while the game waits on it:
// the spinner then steps back under that screen, rather than float above its edge.
class BusyDisc final : public Component {
 public:
  static void Describe(Schema<BusyDisc>& schema) { schema.Field("group", &BusyDisc::group_).Required(); }

 private:
  static constexpr Seconds kFade = 0.15s;

  void Update() override {
    const bool covered = services::SheetShowing();
    if (covered == covered_) return;
    covered_ = covered;
    FadeTo(group_, covered ? 0.0f : 1.0f, kFade).InRealTime();
  }

  Ref<CanvasGroup> group_;
  bool covered_ = false;
};

REGISTER_COMPONENT(BusyDisc);

}  // namespace tidemates
