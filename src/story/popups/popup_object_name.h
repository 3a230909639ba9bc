// Asks the player to name something. The name must pass a test of its letters, then the backend's word filter.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Label;
class TextField;

class PopupObjectName : public Popup {
 public:
  using OnAccept = std::function<void(const std::string& name, const Ref<Popup>& popup)>;

  static void Describe(Schema<PopupObjectName>& schema);

  // `on_accept` runs as the popup closes. False when it cannot be shown.
  static bool Show(OnAccept on_accept);
  // Not empty, and nothing but plain letters, digits, blanks and U+FFFD.
  static bool HasValidLetters(std::string_view name);

  void ButtonClick();
  void ForceInputFocus();
  void OnShowed() override;

 private:
  void OnCreated() override;
  void OnDestroyed() override;

  Routine CheckProfanity(std::string name);
  void NameNotValid();
  void ProcessInput(const std::string& name);

  Ref<Label> maxCharacters_;
  Ref<Label> nameNotValid_;
  Ref<TextField> inputField_;
  OnAccept onAccept_;
  bool checkingProfanity_ = false;
  int timeoutFactor_ = 0;  // the checks sent so far
};

}  // namespace tidemates
