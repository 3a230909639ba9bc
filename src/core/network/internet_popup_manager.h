// Blocks play with the bad-connection popup while the game is offline and a screen requires the connection. Reached as
// `App::InternetPopup()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class PopupBadConnection;

class InternetPopupManager : public Component {
 public:
  static constexpr char kTitle[] = "Internet Required";
  static constexpr char kBody[] = "Please check your internet connection and try again.";

  bool EnforceRequirement() const { return enforceRequirement_; }
  void SetEnforceRequirement(bool enforce);

  void CheckInternet();
  void ShowInternetPopup();
  void HideInternetPopup();

 private:
  void OnStarted() override;
  void OnDestroyed() override { HideInternetPopup(); }

  bool enforceRequirement_ = false;
  Ref<PopupBadConnection> cachedPopup_;
  Seconds lastShowTime_{};
};

}  // namespace tidemates
