#include "engine/anim/tween.h"
#include "engine/base/files.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas_group.h"

namespace tidemates {

// Tells the player that the device refuses the game's saves (a full disk, as a rule): what she earns meanwhile stays
// in the game and is written as soon as a save succeeds again. Once told, it waits for a save to go through before it
// tells again.
//
// The card stands below the balances, unless the screen has an object named "NoticeRoom", which then holds it: a screen
// whose top is full (the story, with its row of the cast and its badges) gives it room elsewhere.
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
    const float rest = RestOf(*card);
    // It comes in from the nearer edge of the screen.
    const float rise = card->WorldRect().Center().y < card->Parent()->WorldRect().Center().y ? -kRise : kRise;
    MoveYTo(card, rest, kEntry).From(rest + rise).WithEase(Ease::OutBack).InRealTime();
    co_await FadeTo(group, 1.0f, kEntry).From(0.0f).InRealTime();
    co_await WaitRealtime(kShown);
    MoveYTo(card, rest + rise, kEntry).WithEase(Ease::InBack).InRealTime();
    co_await FadeTo(group, 0.0f, kEntry).InRealTime();
    Destroy(notice);
    telling_ = false;
  }

  // The card's place at rest, centred on the screen's room for it when there is one.
  static float RestOf(SceneObject& card) {
    const float rest = card.AnchoredPosition().y;
    const Ref<SceneObject> room = Scenes::Find("NoticeRoom");
    if (!room) return rest;
    const float units = (room->WorldRect().Center().y - card.WorldRect().Center().y) / card.LocalToWorld().y.y;
    card.SetAnchoredPosition({card.AnchoredPosition().x, rest + units});
    return rest + units;
  }

  // Since the last save that went through.
  bool told_ = false;
  // One card at a time.
  bool telling_ = false;
};

REGISTER_COMPONENT(SaveNotice);

}  // namespace tidemates
