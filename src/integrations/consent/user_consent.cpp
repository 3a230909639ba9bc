/*
 * Keeps the stored acceptance in a cached number that answers queries, and announces the moment it
 * changes. Startup hooks load that cache and hold back the usage statistics, which are released
 * later with the player's data choice.
 */
#include "integrations/consent/user_consent.h"

#include "core/app/constants.h"
#include "core/app/player_prefs_ex.h"
#include "engine/platform/usage_statistics.h"
#include "engine/scene/scenes.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

int current_terms = 0;

const Scenes::StartupHook kConsentHook(&UserConsent::Init);
const Scenes::StartupHook kPrivacyHook(&DataPrivacyOptInFlow::InitStepOne);

}  // namespace

void UserConsent::Init() { CacheConsent(); }

void UserConsent::CacheConsent() { current_terms = Prefs::GetInt(Constants::PREFS_TC_ACCEPTED); }

bool UserConsent::LegalTermsAccepted() { return current_terms > 0; }

bool UserConsent::TryAcceptLegalTerms() {
  // A repeated call stops here, so neither the event nor the analytics report goes out again.
  if (LegalTermsAccepted()) return false;
  Prefs::SetInt(Constants::PREFS_TC_ACCEPTED, 1);
  Prefs::Save();
  // Must precede the event, so that a handler asking LegalTermsAccepted gets true.
  CacheConsent();
  TermsAccepted.handlers_.Raise();
  Analytics::Send_TermsAccepted();
  return true;
}

void UserConsent::AcceptanceEvent::Subscribe(const Ref<const Tracked>& owner, const Action& handler) {
  handlers_.Subscribe(owner, handler);
  // The event will not be raised again once the terms are accepted, so a late handler has to be
  // called here.
  if (LegalTermsAccepted()) handler();
}

void DataPrivacyOptInFlow::InitStepOne() { usage_statistics.may_start = false; }

void DataPrivacyOptInFlow::UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization() {
  usage_statistics = {.may_start = true, .limit_user_tracking = PlayerPrefsEx::IsSet(Constants::PREFS_TC_OPT_OUT_DATA)};
}

}  // namespace tidemates
