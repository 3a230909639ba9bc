/*
 * Puts the serialized settings and the player's privacy flags into the attribution service,
 * subscribes to its answers, and then starts it. Initialize does this in one fixed sequence:
 * privacy and debug settings first, then the keys, the purchase observer and the deep link
 * handler, then the customer id, and Start at the end. After that the component sets a changed
 * customer id on request and logs the conversion and deep link answers as they arrive.
 */
#include "integrations/attribution/apps_flyer_sdk.h"

#include "engine/platform/platform.h"
#include "services/attribution/attribution.h"

namespace tidemates {
namespace {

constexpr Seconds kTrackingAnswerLimit = 60s;

services::Attribution& Sdk() { return services::Get<services::Attribution>(); }

std::string StatusText(const services::DeepLink& link) {
  // The deferred flag is consulted only after both failure statuses are ruled out, since it
  // describes a link that was found.
  if (link.status == services::DeepLinkStatus::NotFound) return "Deep link not found";
  if (link.status == services::DeepLinkStatus::Error) return "Deep link error";
  return link.deferred ? "This is a deferred deep link" : "This is a direct deep link";
}

}  // namespace

REGISTER_COMPONENT(AppsFlyerSdk);

void AppsFlyerSdk::Describe(Schema<AppsFlyerSdk>& schema) {
  schema.Field("devKey", &AppsFlyerSdk::devKey_);
  schema.Field("appID", &AppsFlyerSdk::appID_);
  schema.Field("UWPAppID", &AppsFlyerSdk::UWPAppID_);
  schema.Field("macOSAppID", &AppsFlyerSdk::macOSAppID_);
  schema.Field("isDebug", &AppsFlyerSdk::isDebug_);
  schema.Field("getConversionData", &AppsFlyerSdk::getConversionData_);
}

void AppsFlyerSdk::OnCreated() {
  if (Instance) return Destroy(Object());
  Instance = this;
}

bool AppsFlyerSdk::IsDebug() const { return isDebug_ || Platform::Current().IsDevelopmentBuild(); }

void AppsFlyerSdk::Initialize(bool anonymize_user, bool anonymize_user_from_tc, const std::string& customer_id) {
  services::Attribution& sdk = Sdk();
  sdk.WaitForTrackingAuthorization(kTrackingAnswerLimit);
  sdk.SetDebug(IsDebug());
  sdk.SetAdSupportDisabled(anonymize_user);
  // The parameters say what the player refused and the consent says what is granted, hence the
  // negations: anonymize_user true with anonymize_user_from_tc false gives SetConsent(false,
  // true).
  sdk.SetConsent(!anonymize_user, !anonymize_user_from_tc);
  sdk.SetAdvertisingIdsDisabled(anonymize_user);
  // The log handlers are attached before the service is initialized, so an early answer finds them
  // in place.
  if (getConversionData_) LogConversionData();
  sdk.Initialize(devKey_, appID_, getConversionData_);
  sdk.ObservePurchases({.store = "Google", .sandbox = IsDebug(), .store_kit_version = 1, .log_purchase_revenue = true});
  sdk.deep_link.Subscribe(this, &AppsFlyerSdk::OnDeepLink);
  SetNewCustomerID(anonymize_user_from_tc, customer_id);
  sdk.Start();
}

void AppsFlyerSdk::SetNewCustomerID(bool anonymize_user_from_tc, const std::string& customer_user_id) {
  // An empty id is skipped as well, so a player id that is not known yet is not passed on as a
  // customer id.
  if (anonymize_user_from_tc || customer_user_id.empty()) return;
  Sdk().SetCustomerUserId(customer_user_id);
  Log::Info("--- Set AppsFlyer customer user id: {}", customer_user_id);
}

void AppsFlyerSdk::LogConversionData() {
  const auto log_as = [this](Event<const std::string&>& event, const char* topic) {
    // The topic is captured as a bare pointer, which holds because the callers below pass string
    // literals.
    event.Subscribe(this, [topic](const std::string& text) { Sdk().WriteLog(topic, text); });
  };
  log_as(Sdk().conversion_data, "didReceiveConversionData");
  log_as(Sdk().conversion_data_failed, "didReceiveConversionDataWithError");
  log_as(Sdk().app_open_attribution, "onAppOpenAttribution");
  log_as(Sdk().app_open_attribution_failed, "onAppOpenAttributionFailure");
}

void AppsFlyerSdk::OnDeepLink(const services::DeepLink& link) {
  const std::string text = StatusText(link);
  Log::Info("--- OnDeepLink {}", text);
  Sdk().WriteLog("OnDeepLink", text);
  for (const auto& [key, value] : link.data) Log::Info("--- {} - {}", key, value);
}

}  // namespace tidemates
