// Push and in-app messages, reached as `App::OneSignal()`. Once the terms are accepted it keeps the service's tags and
// triggers true to the player, so that messages can be aimed, and carries out the actions of a message's buttons:
// "purchase_clicked_" and a product id, or "reward_gems_" and a number below 100.
#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class OneSignalManager : public Component {
 public:
  static void Describe(Schema<OneSignalManager>& schema);

  static inline Event<> OnInitialized;

  void Init();
  const std::string& AppId() const { return appId_; }

  // A web-shop purchase arrives through the inbox: fetches the purchase facts and passes them on.
  static void HandlePopupInboxClosed();

  static void AddTrigger(const std::string& key, const std::string& value);
  static void AddUserTag(const std::string& key, const std::string& value);
  static void AddUserTags(const std::map<std::string, std::string>& tags);
  // "S03_E07".
  static std::string GetFormattedEpisodeName(int season, int episode);

 private:
  void OnTransparencyChecked();
  void OnTermsAccepted();
  void Initialize();
  void FollowTheGame();

  void OnPushSubscriptionStateChanged();
  static void UserLogIn(const std::string& user_id);
  static Routine WaitToUpdateToken();

  static void HandleOnEpisodeStarted(int season, int episode);
  static void HandleEpisodeComplete(int season, int episode);
  static void HandlePurchaseComplete(const std::string& product_id);
  static Routine HandleOnKilnPurchasingInitialized();
  static void AssignProductPricingTags();
  static void OnInAppMsgClick(const std::string& action_id);

  std::string appId_;
};

}  // namespace tidemates
