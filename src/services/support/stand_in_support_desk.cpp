/*
 * Stands in for a support desk by noting each call and opening a local sheet through the shared
 * decision kScreen. Both sheets offer "close" as their one choice, and what the player picks is
 * not used afterwards.
 */
#include "services/support/stand_in_support_desk.h"

#include "engine/async/routines.h"

namespace tidemates::services {
namespace {

const Decision kScreen("support.screen", {"ask", "close"});

}  // namespace

void StandInSupportDesk::ShowConversation(const Json& options) {
  Note("show_conversation", {{"options", options}});
  std::string body = "This is where you would write to our support team. No message is sent from this test desk.";
  // The type is tested before get<std::string>, so an id that is missing or not a string leaves
  // the text as it is.
  if (const Json& id = Member(options, "userId"); id.is_string())
    body += "\n\nYour player id:\n" + id.get<std::string>();
  Spawn(this, Decide(kScreen, {.title = "Contact support", .body = body, .choices = {{"Close", "close"}}}));
}

void StandInSupportDesk::ShowFaqs(const Json& options) {
  Note("show_faqs", {{"options", options}});
  Spawn(this, Decide(kScreen, {.title = "Common questions",
                               .body = "<b>How do I get more tickets?</b>\nThey refill by themselves over time.\n\n"
                                       "<b>How do I keep my progress?</b>\nSign in from the settings, and your story "
                                       "follows you to another device.",
                               .choices = {{"Close", "close"}}}));
}

}  // namespace tidemates::services
