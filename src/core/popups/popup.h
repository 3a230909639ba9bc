// The base of every modal window. A popup is a template "Popups/<class name>" with this component at its root, as
// docs/extending.md shows whole:
//
//   void PopupPrize::Show(int gems, Action on_claim) {
//     const auto popup = PopupManager::Create<PopupPrize>("PopupPrize");
//     if (!popup) return;
//     popup->amount_->SetText(std::to_string(gems));
//     popup->onClaim_ = std::move(on_claim);
//     PopupManager::Instance()->Show(popup);
//   }
//   void PopupPrize::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
//     Done(ButtonKey(button_tag) == "claim" ? onClaim_ : Action());
//   }
//   // "close" comes from the ✕ of ui/Dialog, the back key and the dimmed background.
//   std::vector<std::string_view> PopupPrize::ButtonIds() const { return {"claim", "close"}; }
//
// Showing and hiding stop the popup's own routines: start them from `OnShowed`, not from `OnShowing`.
#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/scene/component.h"

namespace tidemates {

class PopupButton;

class Popup : public Component {
 public:
  enum class State { Hidden, AnimatingIn, Idle, AnimatingOut };

  static constexpr std::string_view SHOW_ANIM_NAME = "Show";
  static constexpr std::string_view HIDE_ANIM_NAME = "Hide";

  static void Describe(Schema<Popup>& schema);

  // `popup_button` is empty for the "close" of the back key and the background.
  virtual void OnPopupPanelButtonClick(const std::string& /*button_tag*/, const Ref<PopupButton>& /*popup_button*/) {}
  // The ids that `OnPopupPanelButtonClick` answers, as `ButtonKey` gives them; "*" for any id. The content check holds
  // each button of the popup's template to them, and a tap on a button that they lack logs an error.
  virtual std::vector<std::string_view> ButtonIds() const { return {}; }
  bool Answers(std::string_view button_tag) const;
  // Only from `Hidden` or `AnimatingOut`.
  virtual void ShowPopup();
  virtual void OnShowed() { state = State::Idle; }
  virtual void OnShowing() {}
  virtual void AnimateIn(Action on_showed);
  virtual void AnimateOut(Action on_hide);

  // Animates out, then deactivates or destroys the object. To close a popup on the stack, use `Done`.
  void Hide(Action on_hide);
  bool EntryAnimOver() const;
  // How long an exit that began now would take.
  Seconds ExitTime() const;
  // Shown, or on its way in.
  bool IsOpen() const { return state == State::AnimatingIn || state == State::Idle; }

  Event<Ref<Popup>> OnAnimateIn;
  Event<Ref<Popup>> OnAnimateOut;
  State state = State::Hidden;
  bool destroyAfterAnim = false;
  // Whether the back key and a tap on the background send "close".
  bool closeOnBackgroundClicked = true;
  bool showOverPrevious = false;
  bool blockInput = true;

 protected:
  // A button id as popups compare it: trimmed and in lower case.
  static std::string ButtonKey(std::string_view button_tag);
  // Short for `PopupManager::Instance()->Done(this, callback)`.
  void Done(Action callback = {});

  // "Popups/PopupIn" when empty.
  ClipPtr showAnimation;
  // The entry played backwards when empty.
  ClipPtr hideAnimation;
  // The frame of the entry from which it counts as over; -1 means only once it has stopped.
  int frameCompleted = -1;
  // Set on the first show.
  Ref<ClipPlayer> animation;
};

}  // namespace tidemates
