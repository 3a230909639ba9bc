#include "engine/anim/tween.h"
#include "engine/base/files.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas_group.h"

namespace tidemates {

// Tells the player that the device refuses the game's saves (a full disk, as a rule): what she earns meanwhile stays
// in the game and is written as soon as a save succeeds again. Once told, it waits for a save to go through before it
// tells again.
class SaveNotice final : public Component {
 public:
  static void Describe(Schema<SaveNotice>&) {}

 private:
  static constexpr char kTemplate[] = "ui/SaveNotice";
  static constexpr Seconds kEntry = 0.3s;
  static constexpr Seconds kShown = 4s;
  static constexpr float kRise = 160;

  void Update() override {
    if (!FileCommit::Failing()) {
      told_ = false;
    } else if (!told_ && !telling_) {
      told_ = true;
      StartRoutine(CR_Tell());
    }
  }

  Routine CR_Tell() {
    telling_ = true;
    const Ref<SceneObject> notice = InstantiateTemplate(kTemplate);
    KeepAcrossScenes(notice);
    const auto group = notice->GetComponent<CanvasGroup>();
    const Ref<SceneObject> card = notice->Find("Safe/Card");
    const float rest = card->AnchoredPosition().y;
    MoveYTo(card, rest, kEntry).From(rest + kRise).WithEase(Ease::OutBack).InRealTime();
    co_await FadeTo(group, 1.0f, kEntry).From(0.0f).InRealTime();
    co_await WaitRealtime(kShown);
    MoveYTo(card, rest + kRise, kEntry).WithEase(Ease::InBack).InRealTime();
    co_await FadeTo(group, 0.0f, kEntry).InRealTime();
    Destroy(notice);
    telling_ = false;
  }

  // Since the last save that went through.
  bool told_ = false;
  // One card at a time.
  bool telling_ = false;
};

REGISTER_COMPONENT(SaveNotice);

}  // namespace tidemates
