/*
 * Puts a sheet in place of the store's review. `Request` hands out numbered tickets and `Launch`
 * spends one before the sheet appears. Whether the player rated or dismissed goes to the journal,
 * and the caller gets success for both.
 */
#include "services/review/stand_in_review.h"

#include "services/operation.h"

namespace tidemates::services {
namespace {

const Decision kRequest("review.request", {"succeed", "fail"});
const Decision kFlow("review.flow", {"ask", "rate", "dismiss", "fail"});

ServiceError FlowError() { return {ErrorCode::Unavailable, "The review flow is unavailable"}; }

}  // namespace

Future<Result<ReviewTicket>> StandInReview::Request() {
  Note("request");
  if (OutcomeOf(kRequest) == "fail") return Later<Result<ReviewTicket>>(this, FlowError());
  // Numbers start at 1, so a default ticket, numbered 0, is never accepted.
  unused_.insert(++issued_);
  return Later<Result<ReviewTicket>>(this, ReviewTicket{issued_});
}

Future<Status> StandInReview::Launch(ReviewTicket ticket) {
  Note("launch");
  return StartOperation(this, CR_Launch(ticket));
}

Task<> StandInReview::CR_Launch(ReviewTicket ticket) {
  // Erasing spends the ticket: a second launch with ticket 1 erases nothing and fails without a
  // sheet. `StartOperation` turns the throw into a failed `Status`.
  if (unused_.erase(ticket.number) == 0) throw FlowError();
  const std::string outcome = co_await Decide(kFlow, {.title = "Rate Tidemates",
                                                      .body = "This is where the store would ask for your rating. "
                                                              "Nothing is published from this test.",
                                                      .choices = {{"Five stars", "rate"}, {"Not now", "dismiss"}}});
  Note("closed", {{"outcome", outcome}});
  if (outcome == "fail") throw FlowError();
}

}  // namespace tidemates::services
