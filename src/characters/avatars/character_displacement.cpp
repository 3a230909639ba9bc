// Slides a character's picture into its place each time it is shown.
#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class CharacterDisplacement final : public Component {
 public:
  static void Describe(Schema<CharacterDisplacement>& schema) {
    schema.Field("_startPosition", &CharacterDisplacement::startPosition_);
    schema.Field("_targetPosition", &CharacterDisplacement::targetPosition_);
    schema.Field("_duration", &CharacterDisplacement::duration_);
  }

 private:
  // The picture already stands at its start when it is created, so it is not seen at its target
  // before the first slide.
  void OnCreated() override { Object()->SetAnchoredPosition(startPosition_); }
  void OnEnabled() override { StartRoutine(CR_Slide()); }

  Routine CR_Slide() {
    // A tween left over from an earlier showing would go on moving the object away from the start
    // position set next.
    KillTweens(Object());
    Object()->SetAnchoredPosition(startPosition_);
    co_await EndOfFrame();
    // The cubic ease starts fast and settles slowly: at half of `duration_` the picture has
    // covered 87.5% of the way.
    MoveTo(Object(), targetPosition_, duration_).WithEase(Ease::OutCubic);
  }

  Vec2 startPosition_;
  Vec2 targetPosition_;
  Seconds duration_{};
};

REGISTER_COMPONENT(CharacterDisplacement);

}  // namespace tidemates
