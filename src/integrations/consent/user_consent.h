// The player's acceptance of the legal terms, which the online services wait for, and the privacy options.
//
// The options are the flags `Constants::PREFS_TC_OPT_OUT_...`, which the services read when they start.
#pragma once

#include "engine/base/event.h"

namespace tidemates {

namespace UserConsent {

// Runs by itself before the first scene.
void Init();
void CacheConsent();

bool LegalTermsAccepted();
// True when this call accepted them.
bool TryAcceptLegalTerms();

// Raised when the terms become accepted, and at once for a handler that subscribes later.
class AcceptanceEvent {
 public:
  void Subscribe(const Ref<const Tracked>& owner, const Action& handler);
  void Unsubscribe(const Tracked* owner) { handlers_.Unsubscribe(owner); }

 private:
  friend bool TryAcceptLegalTerms();

  Event<> handlers_;
};

inline AcceptanceEvent TermsAccepted;

}  // namespace UserConsent

// Holds the platform's own usage statistics back until the launch is past the terms.
namespace DataPrivacyOptInFlow {

// Runs by itself before the first scene.
void InitStepOne();
void UserHasOptedIntoLimitedDataCollection_LetsResumeAnalyticsInitialization();

}  // namespace DataPrivacyOptInFlow
}  // namespace tidemates
