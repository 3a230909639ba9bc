/*
 * Decides whether an episode may be entered, charges for it and opens its story scene. Both
 * `TryEnterEpisode` overloads first forget the previous entry's ticket, make the book current and
 * refuse an unplayable story; `EnterIfAffordable` then leads through `SpendTicketOnEpisode`, where
 * a ticket is due, to `PlayNoTicket`. What the charge took is remembered in `g_taken`, which
 * `GiveBackTicket` uses to undo it and `KeepTicket` clears to make it final. Once another entry is
 * tried, the earlier ticket can no longer be given back.
 */
#include "home/episodes/episode_service_provider.h"

#include <climits>

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_question.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "economy/store/popup_store.h"
#include "engine/scene/scenes.h"
#include "home/catalogue/library_data.h"
#include "home/library/runner_library.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"
#include "story/player/episode_program.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {
namespace {

// Throws for an unknown key instead of returning null, so callers can use the reference unchecked.
const LibraryData::Book& BookOf(const std::string& book_key) {
  const LibraryData::Book* book = App::Library()->GetBook(book_key);
  if (book == nullptr) throw std::invalid_argument("The catalogue has no book " + book_key);
  return *book;
}

// The ticket that the last entry took, and how many of the book's episodes its tickets had opened before.
struct TakenTicket {
  std::string book;
  int episode = 0;
  int openedBefore = 0;
};
std::optional<TakenTicket> g_taken;

// Exactly what `after_store` finds is up to the player, who may leave the store without buying, so
// it has to look at the balance itself. `store_context` is kept as a bare pointer until the
// question is answered and must live that long, as a string literal does.
void OfferTickets(const char* store_context, Action after_store, Action on_declined) {
  PopupQuestion::Show(
      "no_tickets_title", "no_tickets_body", [=] { PopupStore::Show(store_context, after_store); },
      std::move(on_declined));
}

}  // namespace

REGISTER_COMPONENT(EpisodeServiceProvider);

IEpisodeService& EpisodeServiceProvider::EpisodeService() {
  // The reference is kept between calls. A service held by a scene is looked for before one is
  // created, so that there are not two.
  static Ref<EpisodeServiceProvider> service;
  if (!service) service = Scenes::FindFirst<EpisodeServiceProvider>();
  if (!service) service = SceneObject::Create("Episode Service")->AddComponent<EpisodeServiceProvider>();
  return *service;
}

// The current book and the shared parameters are set before the story scene is asked for, so that
// it finds them in place. The signal comes last; the preview popup hides itself on it.
void EpisodeServiceProvider::PlayNoTicket(std::string book, int episode) {
  App::SetBook(book);
  App::Game()->SetPlayingEpisode(episode);
  NarrativeCanvas::sharedParams.SetupFromBookEpisode(book, episode);
  ScreenLoader::Open(BookOf(book).GetBookScene(), true);
  App::signals.Raise(EpisodeBeginSignal{book, episode});
}

bool EpisodeServiceProvider::RefuseUnplayable(const std::string& book, int episode) {
  const std::optional<std::string> why = WhyEpisodeCannotOpen(book, episode);
  if (!why) return false;
  Log::Warning("The episode {} of {} cannot be opened, and costs nothing: {}", episode, book, *why);
  PopupInfo::Show("contentUnavailable", "contentNotAvailable");
  return true;
}

void EpisodeServiceProvider::SpendTicketOnEpisode(const std::string& book, int episode) {
  Log::Info("- CONSUME TICKET TO UNLOCK EPISODE {}.{}", book, episode);
  const Ref<Game> game = App::Game();
  // Both values must be read before the ticket is taken. A balance that falls from 3 to 2 shows
  // that a ticket really went; one that stays the same leaves nothing recorded, and
  // `GiveBackTicket` then does nothing.
  const int tickets = game->Tickets();
  const int opened = game->TicketEpisodesGet(book);
  game->TicketsAdd(-1, Analytics::ISOURCE_UNLOCKEPISODE);
  // Infinite tickets take none.
  if (game->Tickets() < tickets) g_taken = TakenTicket{book, episode, opened};
  game->TicketEpisodesSet(book, episode);
  // The episode that the ticket opens is stored with it, in one commit.
  game->PlayingEpisodeSet(book, episode);
  if (FTUE_Steps{game->FTUE_Landmark()} == FTUE_Steps::STEP_022_HOME) {
    Analytics::Send_FTUE(FTUE_Steps::STEP_023_NEXT_EPISODE);
  }
  game->Save();
  AppsFlyerWrapper::Send_TicketSpent("unlock_episode", episode, 1);
}

void EpisodeServiceProvider::GiveBackTicket(const std::string& book, int episode) {
  // Only the very entry that took the ticket can return it. An episode entered free of charge, or
  // one already settled, ends here.
  if (!g_taken || g_taken->book != book || g_taken->episode != episode) return;
  // The record is emptied as it is read, so a second call cannot add a second ticket.
  const TakenTicket taken = *std::exchange(g_taken, std::nullopt);
  Log::Warning("The ticket that episode {} of {} took is given back", episode, book);
  const Ref<Game> game = App::Game();
  game->TicketsAdd(1, Analytics::ISOURCE_UNLOCKEPISODE);
  // The count of opened episodes only rises elsewhere; here it goes back to what it was.
  const SaveNode node = game->GetBookNode(book);
  // If 2 episodes were opened before and episode 3 took the ticket, the count goes from 3 back to
  // 2, and `EpisodeCost` for episode 3 is 1 again.
  game->SetInt("ticket_episodes", taken.openedBefore, node, node.UploadPath("ticket_episodes"));
  game->Save();
}

void EpisodeServiceProvider::KeepTicket() { g_taken.reset(); }

bool EpisodeServiceProvider::HasBookPlayerConfig(const std::string& book_key) {
  return !App::Game()->PlayerConfigGet(book_key).empty();
}

int EpisodeServiceProvider::GetBookLastPlayedEpisode(const std::string& book_key) {
  const int progress = App::Game()->PlayingEpisodeGet(book_key);
  // A stored progress of 1 is ambiguous: the book may be untouched or its first episode begun. The
  // player's configuration for the book tells them apart.
  return progress == 1 && !HasBookPlayerConfig(book_key) ? 0 : progress;
}

bool EpisodeServiceProvider::IsBookFinished(const std::string& book_key) const {
  // Progress names the next episode to play, so it must lie past the last one: with 10 episodes in
  // all, 11 means finished and 10 does not. Throws for a book that the catalogue lacks.
  return GetBookLastPlayedEpisode(book_key) > BookOf(book_key).episodesTotal;
}

bool EpisodeServiceProvider::AreReleasedEpisodesFinished(const std::string& book_key) const {
  return GetBookLastPlayedEpisode(book_key) > BookOf(book_key).episodes;
}

bool EpisodeServiceProvider::CanOpenEpisode(const std::string& book, int episode) const {
  return !WhyEpisodeCannotOpen(book, episode);
}

int EpisodeServiceProvider::EpisodeCost(const std::string& book_id, int episode) const {
  // With a stored count of 3, episodes 1 to 3 are free and episode 4 costs 1. Episode 1 is free
  // even when the count is 0.
  return episode > 1 && episode > App::Game()->TicketEpisodesGet(book_id) ? 1 : 0;
}

bool EpisodeServiceProvider::CanAffordEpisode(const std::string& book, int episode) const {
  return App::Game()->Tickets() >= EpisodeCost(book, episode);
}

void EpisodeServiceProvider::TryPurchaseTickets(Outcome on_done) {
  // The balance is captured now and compared when the player is done. The same action serves both
  // the store and a declined question, so a player who declines with an unchanged balance is
  // reported as false.
  const Action report = [on_done = std::move(on_done), before = App::Game()->Tickets()] {
    if (on_done) on_done(App::Game()->Tickets() > before);
  };
  OfferTickets("narrative_next_episode_tickets", report, report);
}

int EpisodeServiceProvider::CurrentEpisode(const std::string& book_key) const {
  return App::Game()->PlayingEpisodeGet(book_key);
}

std::optional<int> EpisodeServiceProvider::NextEpisode(const std::string& book_key) const {
  const LibraryData::Book& book = BookOf(book_key);
  const int current = CurrentEpisode(book_key);
  // `INT_MAX` is caught because adding 1 to it would overflow. With 10 episodes released, progress
  // 3 gives 4, while progress 10 stays at 10.
  const int next = current < 0 || current == INT_MAX ? 1 : std::min(current + 1, book.episodes);
  return next <= book.episodesTotal ? std::optional(next) : std::nullopt;
}

void EpisodeServiceProvider::TryEnterEpisode(const std::string& book, int episode, Outcome on_tried) {
  // An empty callback is replaced by one that does nothing, so the paths below can call it
  // unchecked.
  if (!on_tried) on_tried = [](bool) {};
  g_taken.reset();
  App::SetBook(book);
  if (RefuseUnplayable(book, episode)) return on_tried(false);
  if (EnterIfAffordable(book, episode)) return on_tried(true);

  // Runs after this method has returned, hence the copies of the book, the episode and the
  // callback. The entry was unaffordable, so a ticket is certainly due, and the balance is checked
  // again before it is spent.
  const auto after_store = [=] {
    if (App::Game()->Tickets() <= 0) {
      Log::Info("! UNABLE TO CONSUME TICKET TO UNLOCK EPISODE {}.{}", book, episode);
      return on_tried(false);
    }
    SpendTicketOnEpisode(book, episode);
    PlayNoTicket(book, episode);
    on_tried(true);
  };
  OfferTickets("main_menu_new_episode_tickets", after_store, [on_tried] { on_tried(false); });
}

bool EpisodeServiceProvider::TryEnterEpisode(const std::string& book, int episode) {
  g_taken.reset();
  App::SetBook(book);
  return !RefuseUnplayable(book, episode) && EnterIfAffordable(book, episode);
}

bool EpisodeServiceProvider::EnterIfAffordable(const std::string& book, int episode) {
  // Checked before anything is spent or opened, so a false result leaves tickets and progress as
  // they were. An episode that costs 0 passes even with no tickets.
  if (!CanAffordEpisode(book, episode)) {
    Analytics::Send_BeOutOfTickets();
    return false;
  }
  if (EpisodeCost(book, episode) > 0) SpendTicketOnEpisode(book, episode);
  PlayNoTicket(book, episode);
  return true;
}

void EpisodeServiceProvider::ExitEpisode() {
  Analytics::Send_EpisodeExit();
  // Progress is saved before the library replaces the story. The record in `g_taken` is left alone
  // here.
  App::Game()->Save();
  RunnerLibrary::OpenNoAds(App::Book(), true);
}

void EpisodeServiceProvider::DebugEmptyTickets() {
  if (const int tickets = App::Game()->Tickets(); tickets != 0) App::Game()->TicketsAdd(-tickets, {});
}

void EpisodeServiceProvider::DebugBumpEpisode() { App::Game()->PlayingEpisodeBookIncrease(); }

void EpisodeServiceProvider::DebugEnterNextEpisode() {
  // The null callback selects the overload that can offer the store.
  if (const auto next = NextEpisode(App::Book())) TryEnterEpisode(App::Book(), *next, nullptr);
}

}  // namespace tidemates
