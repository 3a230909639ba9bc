// Asks twice, then deletes the player's cloud save, their account and everything on the device, and quits.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class CanvasGroup;
class Label;

class PopupDeleteAccount : public Popup {
 public:
  static void Describe(Schema<PopupDeleteAccount>& schema);
  static void Show();

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"*"}; }

 private:
  // "Yes" counts only while a question stands, so a double tap cannot answer both.
  enum class Step { FirstQuestion, Changing, SecondQuestion, Deleting };
  // Of the backend's steps: done, refused by the backend, or not begun as the device cannot record the deletion.
  enum class Outcome { Deleted, Refused, Unrecorded };

  void Initialize();
  void Close();
  Task<> AskAgain();
  Task<> DeleteAccount();
  Task<Outcome> DeleteFromBackend();
  Task<bool> Reauthenticate();

  Ref<CanvasGroup> container_;
  Ref<Label> body_;
  Ref<SceneObject> buttonNoBg_;
  Step step_ = Step::FirstQuestion;
};

}  // namespace tidemates
