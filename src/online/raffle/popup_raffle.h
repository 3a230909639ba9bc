// Where the player learns of the competition, signs up for it and follows their progress.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class RaffleUI;
enum class RaffleTab;

class PopupRaffle : public Popup {
 public:
  static constexpr char PopupId[] = "PopupRaffle";

  // The ids of its buttons.
  struct Actions {
    static constexpr std::string_view close = "close";
    static constexpr std::string_view next = "next";
    static constexpr std::string_view register_ = "register";
    static constexpr std::string_view registered = "registered";
    static constexpr std::string_view submit = "submit";
    static constexpr std::string_view info = "info";
    static constexpr std::string_view promo = "promo";
    static constexpr std::string_view terms = "terms";
    static constexpr std::string_view skipRegister = "register_skip";
  };

  static void Describe(Schema<PopupRaffle>& schema);
  // `on_close` runs as the popup begins to hide.
  static void Show(RaffleTab tab, Action on_close);
  static void OnTabChanged(RaffleTab tab);

  void OnShowing() override;
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override {
    return {Actions::close, Actions::next,  Actions::register_, Actions::registered,  Actions::submit,
            Actions::info,  Actions::promo, Actions::terms,     Actions::skipRegister};
  }

  void RegisterSkipped();
  void DismissPopup();
  // `on_done` hears false when the address is taken.
  static Task<> TryRegisterEmailAsync(std::string user_id, std::string email, std::string fullname,
                                      bool opted_into_marketing, std::function<void(bool)> on_done, Action on_error);

 private:
  void Report(std::string_view action) const;
  void Next();
  void Close();
  void Submit();
  void OnRegistrationAnswered(bool registered);

  Ref<RaffleUI> ui_;
  Action onClose_;
  // One submission runs at a time.
  std::optional<Future<>> submission_;
};

}  // namespace tidemates
