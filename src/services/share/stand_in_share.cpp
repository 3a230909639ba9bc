/*
 * Journals what the game offers to share, shows it on a sheet, then journals how the sheet closed.
 */
#include "services/share/stand_in_share.h"

#include "engine/async/routines.h"

namespace tidemates::services {
namespace {

const Decision kSheet("share.sheet", {"ask", "send", "cancel"});

}  // namespace

void StandInShare::ShareText(const std::string& text) {
  Note("text", {{"text", text}});
  StartRoutine(this, CR_Offer(text));
}

void StandInShare::ShareFile(const Path& file) {
  Note("file", {{"file", file.string()}});
  // The sheet names only the last part of the path, "b.png" for "a/b.png".
  StartRoutine(this, CR_Offer(file.filename().string()));
}

// The text is taken by value because the coroutine outlives the call that started it.
Routine StandInShare::CR_Offer(std::string what) {
  const std::string outcome = co_await Decide(kSheet, {.title = "Share",
                                                       .body = "<b>" + what + "</b>\n\nNothing leaves this device.",
                                                       .choices = {{"Send", "send"}, {"Cancel", "cancel"}}});
  Note("closed", {{"outcome", outcome}});
}

}  // namespace tidemates::services
