/*
 * Shows one test sheet at a time over the game and returns the outcome picked on it. ShowSheet
 * waits for its turn, creates the view and runs CR_Ask, which fills the view, slides it in and
 * sleeps until Choose stores an outcome. Both the buttons and the back key end in Choose.
 */
#include "services/stand_in/sheet.h"

#include <cmath>

#include "engine/anim/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/frame.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace tidemates::services {
namespace {

constexpr Seconds kSlideTime = 0.2s;
constexpr float kSlideDistance = 96;

// It runs in real time, since the game may stop its clock while a service's screen covers it.
class StandInSheet final : public Component {
 public:
  // The sheet on screen. No code here resets it; it turns false when the object it refers to is
  // destroyed, and that lets the next sheet in.
  static inline Ref<StandInSheet> open;

  static void Describe(Schema<StandInSheet>& schema) {
    schema.Field("group", &StandInSheet::group_).Required();
    schema.Field("panel", &StandInSheet::panel_).Required();
    schema.Field("title", &StandInSheet::title_).Required();
    schema.Field("body", &StandInSheet::body_).Required();
    schema.Field("buttons", &StandInSheet::buttons_);
  }

  Task<std::string> CR_Ask(Sheet sheet) {
    sheet_ = std::move(sheet);
    Fill();
    StartRoutine(CR_CountDown());
    // Read before the slide moves the panel. With a rest of 0 it starts at -96, rises to 0, and
    // goes back to -96 on closing.
    const float rest = panel_->AnchoredPosition().y;
    FadeTo(group_, 1.0f, kSlideTime).From(0.0f).InRealTime();
    MoveYTo(panel_, rest, kSlideTime).From(rest - kSlideDistance).InRealTime();

    co_await WaitUntil([this] { return chosen_.has_value(); });
    MoveYTo(panel_, rest - kSlideDistance, kSlideTime).InRealTime();
    // Only the fade is awaited, as the slide beside it takes the same 0.2 seconds.
    co_await FadeTo(group_, 0.0f, kSlideTime).InRealTime();
    Destroy(Object());
    co_return *chosen_;
  }

  // The game beneath never sees the key.
  static void TakeBackKey() {
    if (!open) return;
    if (Input::KeyPressed(Key::Back) && !open->sheet_.must_answer) open->Choose(open->sheet_.choices.size() - 1);
    // The key is consumed even when the sheet must be answered, so it cannot act on the game
    // below.
    Input::ConsumeKey(Key::Back);
  }

 private:
  void Fill() {
    title_->SetText(sheet_.title);
    body_->SetText(sheet_.body);
    for (size_t i = 0; i < buttons_.size(); ++i) {
      // Spare buttons are hidden: two choices leave the third button inactive.
      SetActive(buttons_[i], i < sheet_.choices.size());
      if (i >= sheet_.choices.size()) continue;
      LabelOf(i).SetText(sheet_.choices[i].label);
      buttons_[i]->onClick.Subscribe(this, [this, i] { Choose(i); });
    }
  }

  Routine CR_CountDown() {
    buttons_.at(0)->SetInteractable(false);
    // A countdown of 2.5 seconds is rounded up and shows 3, 2, 1 for a second each. With zero the
    // loop is skipped and the button is enabled at once.
    for (int left = static_cast<int>(std::ceil(sheet_.countdown.count())); left > 0; --left) {
      LabelOf(0).SetText(std::to_string(left));
      co_await WaitRealtime(1s);
    }
    LabelOf(0).SetText(sheet_.choices[0].label);
    buttons_[0]->SetInteractable(true);
  }

  void Choose(size_t index) {
    // The first choice stands, so a second tap while the sheet fades out changes nothing.
    if (!chosen_) chosen_ = sheet_.choices[index].outcome;
  }

  Label& LabelOf(size_t button) const { return *buttons_[button]->GetComponentInChildren<Label>(); }

  Ref<CanvasGroup> group_;
  Ref<SceneObject> panel_;
  Ref<Label> title_;
  Ref<Label> body_;
  std::vector<Ref<Button>> buttons_;

  Sheet sheet_;
  std::optional<std::string> chosen_;
};
REGISTER_COMPONENT(StandInSheet);

// Ahead of whoever else reads the keys in that phase.
const FrameHook kBackKeyHook(FramePhase::Input, &StandInSheet::TakeBackKey, -100);

}  // namespace

Task<std::string> ShowSheet(Sheet sheet) {
  co_await WaitUntil([] { return !StandInSheet::open; });
  const Ref<SceneObject> object = InstantiateTemplate(sheet.template_path);
  KeepAcrossScenes(object);
  // Nothing suspends between the end of the wait and this assignment, so another waiting caller
  // cannot open a sheet in between.
  const Ref<StandInSheet> view = StandInSheet::open = object->GetComponent<StandInSheet>();
  co_return co_await Spawn(view, view->CR_Ask(std::move(sheet)));
}

bool SheetShowing() { return bool(StandInSheet::open); }

}  // namespace tidemates::services
