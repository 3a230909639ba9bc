// Asks for the character's name and has the backend screen it. It cannot be left without one, nor offline.
#pragma once

#include <functional>
#include <string>

#include "core/popups/popup.h"
#include "engine/anim/tween.h"

namespace tidemates {

class Label;
class TextField;

class PopupPlayerName : public Popup {
 public:
  using OnAccept = std::function<void(const std::string&)>;

  static void Describe(Schema<PopupPlayerName>& schema);

  // Without a `default_name` it offers the stored one.
  static void Show(OnAccept on_accept, const std::string& default_name);
  // Digits, blanks, the letters A to Z and Ñ.
  static bool IsAlphaNumeric(std::string_view text);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close", "ok"}; }

  Color NameNotValiddColor() const;
  void SetNameNotValiddColor(Color color);

 private:
  void OnStarted() override;

  void Submit();
  Routine CheckProfanity(std::string name_trimmed);
  // The name as the filter lets it pass; none after a network failure.
  Task<std::optional<std::string>> AskFilter(std::string name);
  void ProcessInput(const std::string& name_trimmed);
  void NameNotValid();
  void SetNoticeOpacity(float opacity);
  void ForceInputFocus();

  Ref<Label> maxCharacters_;
  Ref<Label> nameNotValid_;
  Ref<TextField> inputField_;

  OnAccept onAccept_;
  std::string defaultName_;
  bool checkingProfanity_ = false;
  // Requests so far; each waits longer than the last.
  int timeoutFactor_ = 0;
  Tween noticeFade_;
};

}  // namespace tidemates
