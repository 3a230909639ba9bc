// A short notice over the story: that an outfit is free to try, a word from the meter, or a text of the story's own.
// It is part of the story scene and never goes on the popup stack.
#pragma once

#include <string>
#include <vector>

#include "core/popups/popup.h"

namespace tidemates {

class Label;

class PopupOutFitAlert : public Popup {
 public:
  static inline Ref<PopupOutFitAlert> Instance;

  static void Describe(Schema<PopupOutFitAlert>& schema);

  void ShowFreeOutfitAlret();
  // A notice that is open gives way, but its callback still runs when the panel closes.
  void ShowEMPointAlert(const std::string& info, Action callback);
  void Hide();
  void OnOkButtonClick() { Hide(); }

  bool IsVisible() const { return isVisible_; }

 private:
  void OnCreated() override;
  void Present(const std::string& body, const std::string& ok, float body_y);

  Ref<SceneObject> background_, panel_;
  Ref<Label> body_, ok_;
  std::vector<Action> callbacks_;
  bool isVisible_ = false;
};

}  // namespace tidemates
