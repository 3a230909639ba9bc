// Holds the attribution service's settings and starts it with the player's privacy choices.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

namespace services {
struct DeepLink;
}

class AppsFlyerSdk : public Component {
 public:
  static void Describe(Schema<AppsFlyerSdk>& schema);

  // The first one; the object of any later one is destroyed.
  static inline Ref<AppsFlyerSdk> Instance;
  static void CleanInstance() { Instance = nullptr; }

  void Initialize(bool anonymize_user, bool anonymize_user_from_tc, const std::string& customer_id);
  // Does nothing for a player who opted out with the terms.
  void SetNewCustomerID(bool anonymize_user_from_tc, const std::string& customer_user_id);
  // By the setting, and in every development build.
  bool IsDebug() const;

 private:
  void OnCreated() override;
  void LogConversionData();
  void OnDeepLink(const services::DeepLink& link);

  std::string devKey_;
  std::string appID_;
  // For other platforms.
  std::string UWPAppID_;
  std::string macOSAppID_;
  bool isDebug_ = false;
  bool getConversionData_ = false;
};

}  // namespace tidemates
