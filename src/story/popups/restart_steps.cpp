/*
 * Holds a restart back until the ticket balance covers its price, and clears the saved progress of
 * the current book.
 */
#include "story/popups/restart_steps.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/store/popup_store.h"
#include "engine/base/preferences.h"
#include "story/player/narrative_canvas.h"

namespace tidemates::RestartSteps {

void WithTickets(int cost, const char* store_context, const Action& restart) {
  if (App::Game()->Tickets() >= cost) return restart();
  PopupStore::Show(store_context, [cost, restart] {
    // The balance is tested again because a visit to the store need not end in a purchase: at a
    // cost of 3, a player still holding 2 restarts nothing.
    if (App::Game()->Tickets() >= cost) restart();
  });
}

void DeleteAutosaves() { NarrativeCanvas::RuntimeProgress_Delete(NarrativeCanvas::GetAutoSaveNames(App::Book())); }

void ClearEpisodeCounts() {
  App::Game()->SetEntertainmentPointsForEpisode(App::Book(), 0);
  Prefs::SetInt(Constants::PREFS_SEEN_EPISODES_COUNT, 0);
}

}  // namespace tidemates::RestartSteps
