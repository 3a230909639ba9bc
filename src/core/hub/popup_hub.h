// The settings of the home screen: the three switches, the player's id and the version, and the ways to support, the
// terms, sign-in, sharing and account deletion.
#pragma once

#include <initializer_list>

#include "core/popups/popup.h"

namespace tidemates {

class Label;

class PopupHUB : public Popup {
 public:
  static void Describe(Schema<PopupHUB>& schema);

  static void Show(Action on_close = {});

  void Initialize();
  void UpdateSocialTexts();
  void UpdateIcons();

  void CloseNow();
  void FX();
  void Music();
  void Notifications();
  void Help();
  void Feedback();
  void TandC();
  void SignIn();
  // Of every three taps the first copies the id and the third opens a mail with it.
  void ShareId();
  void ShareVersion();

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override;

  // A link of the hub that another folder answers, from a table in the file of what it opens:
  //   const PopupHUB::Links kLinks{{"prize", [] { PopupPrize::Show(5, {}); }}};
  // Its button is a line of the template with that id. An id that the hub answers itself stays the hub's.
  struct Link {
    const char* id;
    void (*open)();
  };
  class Links {
   public:
    Links(std::initializer_list<Link> links);
  };

 private:
  void OnStarted() override;
  void OnSocialConnect();

  Ref<Label> playerId_;
  Ref<Label> version_;
  Ref<SceneObject> crossFx_;
  Ref<SceneObject> crossMusic_;
  Ref<SceneObject> deleteAccount_;
  Ref<SceneObject> crossNotifications_;
  Action onClose_;
  bool fx_ = false;
  bool music_ = false;
  bool notifications_ = false;
  int emailIdTrigger_ = 0;
};

}  // namespace tidemates
