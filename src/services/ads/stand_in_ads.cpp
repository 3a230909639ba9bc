/*
 * Simulates ad mediation, with sheets on the screen for consent and for ads. Each public call
 * except IsReady notes itself, and those that take time start a routine that raises its events at
 * least a frame later. Load puts an ad into loaded_ and Show takes it out again, so every Show
 * needs a successful Load before it. Decisions set the outcome of starting, loading and showing.
 */
#include "services/ads/stand_in_ads.h"

#include <fmt/format.h>

#include "engine/async/routines.h"

namespace tidemates::services {
namespace {

const Decision kStart("ads.start", {"succeed", "fail"});
const Decision kConsent("ads.consent", {"ask", "accept"});
const Decision kLoad("ads.load", {"fill", "no_fill"});
// The sheet's buttons return "watch" and "close_early", and CR_Show tests for "watch" and
// "display_failure", so these words must stay the same in all places.
const Decision kShow("ads.show", {"ask", "watch", "close_early", "display_failure"});

constexpr const char* kNetwork = "TestNetwork";
constexpr double kInterstitialRevenue = 0.004;
constexpr double kRewardedRevenue = 0.012;

Sheet ConsentSheet() {
  return {.title = "Before you play",
          .body =
              "Tidemates keeps your progress in the cloud and shows ads to stay free. By going on you accept the "
              "terms of service and the privacy policy.",
          .choices = {{"Accept", "accept"}},
          .must_answer = true};
}

Sheet AdSheet(AdFormat format) {
  Sheet sheet{.title = "Driftwood Soda", .countdown = 3s, .template_path = "StandIns/Ad"};
  if (format == AdFormat::Rewarded) {
    sheet.body = "Watch to the end to earn your reward.";
    sheet.choices = {{"Claim reward", "watch"}, {"Close early", "close_early"}};
  } else {
    sheet.body = "Your story goes on in a moment.";
    sheet.choices = {{"Continue", "watch"}, {"Skip ad", "close_early"}};
  }
  return sheet;
}

}  // namespace

void StandInAds::Initialize(const std::vector<std::string>& ad_units) {
  Note("initialize", {{"ad_units", ad_units}});
  // While one start is under way, further calls are noted but start no second routine.
  if (!std::exchange(initializing_, true)) StartRoutine(this, CR_Initialize());
}

void StandInAds::SetHasUserConsent(bool consent) {
  has_consent_ = consent;
  Note("set_has_user_consent", {{"value", consent}});
}

void StandInAds::SetDoNotSell(bool do_not_sell) {
  do_not_sell_ = do_not_sell;
  Note("set_do_not_sell", {{"value", do_not_sell}});
}

void StandInAds::Load(AdFormat format, const std::string& ad_unit) {
  Note("load", {{"format", EnumName(format)}, {"ad_unit", ad_unit}});
  StartRoutine(this, CR_Load(format, ad_unit));
}

void StandInAds::Show(AdFormat format, const std::string& ad_unit) {
  Note("show", {{"format", EnumName(format)}, {"ad_unit", ad_unit}});
  // The ad is taken out here and not in the routine, so a second Show in the same frame finds
  // nothing ready.
  StartRoutine(this, CR_Show(format, ad_unit, loaded_.erase({format, ad_unit}) > 0));
}

void StandInAds::ShowDebugger() {
  Note("show_debugger");
  StartRoutine(this, CR_ShowDebugger());
}

Routine StandInAds::CR_Initialize() {
  co_await NextFrame();
  const bool starts = OutcomeOf(kStart) == "succeed";
  if (!starts) {
    co_await WaitRealtime(1s);  // The game tries again at once.
  } else if (Member(state_, "consent_asked") != true) {
    co_await Decide(kConsent, ConsentSheet());
    // Saved after the answer, so a game that is closed while the sheet is open asks again at the
    // next launch.
    state_["consent_asked"] = true;
    SaveState();
    Note("consent_accepted");
  }
  // Cleared before the event, so that a handler which calls Initialize again after a failure is
  // not ignored.
  initializing_ = false;
  initialized.Raise({starts, desk_->Region()});
}

// The ad unit is taken by value because the routine runs on after the caller's string may be gone.
Routine StandInAds::CR_Load(AdFormat format, std::string ad_unit) {
  co_await NextFrame();
  if (OutcomeOf(kLoad) == "no_fill") {
    // An ad loaded earlier for the same unit stays ready.
    EventsOf(format).load_failed.Raise({.ad_unit = ad_unit}, {"NoFill", "No ad is available"});
    co_return;
  }
  loaded_.emplace(format, ad_unit);
  EventsOf(format).loaded.Raise({.ad_unit = ad_unit, .network = kNetwork});
}

Routine StandInAds::CR_Show(AdFormat format, std::string ad_unit, bool was_ready) {
  co_await NextFrame();
  AdEvents& events = EventsOf(format);
  const bool gives_reward = format == AdFormat::Rewarded;
  const AdInfo ad{
      .ad_unit = ad_unit, .network = kNetwork, .revenue = gives_reward ? kRewardedRevenue : kInterstitialRevenue};
  // The decision is not consulted when no ad was ready. A display failure still uses up the ad, as
  // Show has already removed it.
  if (!was_ready || OutcomeOf(kShow) == "display_failure") {
    Note("display_failed", {{"format", EnumName(format)}});
    events.display_failed.Raise(ad, {was_ready ? "AdDisplayFailed" : "FullscreenAdNotReady", "The ad cannot be shown"});
    co_return;
  }
  events.displayed.Raise(ad);
  // Paid on display, before the player answers, so closing early does not take the revenue back.
  events.revenue_paid.Raise(ad);
  const bool watched = co_await Decide(kShow, AdSheet(format)) == "watch";
  Note("hidden", {{"format", EnumName(format)}, {"watched", watched}});
  // An interstitial watched to the end earns nothing. The reward precedes hidden, so a listener to
  // hidden already knows whether it was earned.
  if (watched && gives_reward) events.rewarded.Raise(ad, {"reward", 1});
  events.hidden.Raise(ad);
}

Routine StandInAds::CR_ShowDebugger() {
  std::string body = fmt::format("Network: {}\nRegion: {}\nUser consent: {}\nDo not sell: {}", kNetwork,
                                 desk_->Region(), has_consent_ ? "yes" : "no", do_not_sell_ ? "yes" : "no");
  for (const auto& [format, ad_unit] : loaded_) body += fmt::format("\n{} ready: {}", EnumName(format), ad_unit);
  co_await ShowSheet({.title = "Mediation debugger", .body = body, .choices = {{"Close", "close"}}});
}

}  // namespace tidemates::services
