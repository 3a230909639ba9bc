// The stack of popups, newest in front, with the dimming background behind the front one. There is one for the whole
// run, inside the popup layer "ui/PopupsUI".
#pragma once

#include <vector>

#include "core/popups/popup.h"

namespace tidemates {

class PopupBackground;

class PopupManager : public Component {
 public:
  static void Describe(Schema<PopupManager>& schema);

  // Empty before `Initialize` has created the popup layer.
  static Ref<PopupManager> Instance();
  static void Initialize();

  // The built-in template "Popups/" + name, or without `from_build` the downloaded one if there is one. The popup is
  // not shown yet. A missing template is logged and gives an empty handle.
  static Ref<Popup> CreatePopupFromName(std::string_view popup_name, bool from_build = true);
  static Ref<Popup> CreatePopupFromTemplate(const Ref<SceneObject>& popup_template);
  template <std::derived_from<Popup> T>
  static Ref<T> Create(std::string_view popup_name, bool from_build = true) {
    return CreatePopupFromName(popup_name, from_build).template As<T>();
  }

  void Show(const Ref<Popup>& popup);
  // Closes a popup for good. `on_hide` runs at once, before the exit animation.
  void Done(Ref<Popup> popup, Action on_hide = {});
  // Hides a popup without taking it off the stack.
  void Hide(Ref<Popup> popup, Action on_hide = {});
  // Sends "close" to the front popup, if it is idle and allows that.
  bool CloseFront();

  // For popups outside the stack: each raises `OnShowingPopups` with whether `popup` exists.
  void ShowCallback(const Ref<Popup>& popup) { OnShowingPopups.Raise(bool(popup)); }
  void HideCallback(const Ref<Popup>& popup) { OnShowingPopups.Raise(bool(popup)); }
  // The parent for those popups.
  const Ref<SceneObject>& OverlayTransform() const { return overlayTransform_; }

  // Whether there is a front popup; safe without a manager.
  static bool ShowingPopup();
  // From the first `Show` until the background has faded out.
  bool IsShowingPopups() const;
  bool IsFrontPopupBlocking() const { return frontPopup_ && frontPopup_->blockInput; }
  Ref<Popup> FrontPopup() const { return frontPopup_; }
  // In front or beneath it. A popup is named as its template.
  bool IsOnStack(std::string_view popup_name) const;

  Event<bool> OnShowingPopups;

 private:
  void OnCreated() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  void ShowFront();
  void ShowBackground();
  void FadeOutBackground(Seconds exit_time);
  void SortBackground();
  Routine TryShowInboxPopup();

  Ref<PopupBackground> background_;
  Ref<SceneObject> overlayTransform_;

  Ref<Popup> frontPopup_;
  std::vector<Ref<Popup>> activePopups_;
  RoutineHandle inbox_check_;
};

}  // namespace tidemates
