/*
 * Fills two columns of labels, one from the running game and one from a JSON node, and runs the
 * caller's action for the column that the player picks and then confirms. `Show` stores both
 * actions, fills both sides and subscribes to gem and ticket changes, so that the local side is
 * rewritten while the popup waits. A button press only opens a yes/no question; its yes closes the
 * popup with the action of that side. Both summaries are turned into text in the same way, so that
 * equal values look equal side by side.
 */
#include "online/backend/popup_cloud.h"

#include <cctype>

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/popups/popup_manager.h"
#include "core/popups/popup_question.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"

namespace tidemates {
namespace {

constexpr std::int64_t kLastTimestamp = 253402300799;  // the end of the year 9999

// Both ends of the range are still converted; -1 or 253402300800 gives the fixed text, which has
// the same layout as a real time.
std::string TimeText(std::int64_t timestamp) {
  if (timestamp < 0 || timestamp > kLastTimestamp) return "0000/00/00 00:00:00";
  return NetworkTime::TimestampToString(timestamp, true);
}

// The book as the shelves name it, with its season: "Highward · Season 1".
std::string BookLabel(std::string_view book_id) {
  const std::string season = PopupCloud::BookFriendlyName(book_id);
  const LibraryData::Book* book = App::Library() ? App::Library()->GetBook(book_id) : nullptr;
  // Before the catalogue is at hand, the edition's word of the key names the book.
  std::string name = book ? book->name : std::string(book_id.substr(0, book_id.find('_')));
  // Without the catalogue "sunmere_4" has the name "sunmere" and the season "Season 4", and
  // becomes "Sunmere · Season 4". A key without digits is its own season text, so "intro" is shown
  // once and as it is, not as "Intro · intro".
  if (name.empty() || name == season || name == book_id) return season;
  // The cast to unsigned char is needed: `toupper` is undefined for negative values, and a byte of
  // UTF-8 text is one where char is signed.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return fmt::format("{} · {}", name, season);
}

}  // namespace

REGISTER_COMPONENT(PopupCloud);

void PopupCloud::Describe(Schema<PopupCloud>& schema) {
  schema.Base<Popup>();
  // Pointers to members let one loop bind both sides. The template must use the joined names, such
  // as "cloudTS" and "localProgress".
  const std::pair<std::string, Side PopupCloud::*> sides[] = {{"cloud", &PopupCloud::cloud_},
                                                              {"local", &PopupCloud::local_}};
  for (const auto& [prefix, side] : sides) {
    schema.Field(prefix + "TS", side, &Side::time).Required();
    schema.Field(prefix + "Gems", side, &Side::gems).Required();
    schema.Field(prefix + "Tickets", side, &Side::tickets).Required();
    schema.Field(prefix + "Games", side, &Side::games);
    schema.Field(prefix + "Progress", side, &Side::progress).Required();
  }
}

// Returns null when the popup cannot be created; both actions are then dropped without running, so
// the caller has to go on by itself.
Ref<PopupCloud> PopupCloud::Show(std::int64_t local_timestamp, std::int64_t cloud_timestamp, Action on_get_cloud,
                                 Action on_keep_local, const Json& node) {
  const auto popup = PopupManager::Create<PopupCloud>("PopupCloud");
  if (!popup) return nullptr;
  popup->cloud_.on_chosen = std::move(on_get_cloud);
  popup->local_.on_chosen = std::move(on_keep_local);
  // Only texts are taken from `node`, so it need not outlive this call.
  popup->cloud_.Fill(cloud_timestamp, CloudSummary(node));
  popup->local_.Fill(local_timestamp, LocalSummary());
  // A grant may arrive while the player chooses, and keeping this device's save keeps it.
  const auto refresh = [popup](int) { CallNextFrame(popup, [popup] { popup->RefreshLocal(); }); };
  // The handler ignores the number it is given and reads the game again a frame later, so one
  // handler serves both events.
  Game::OnGemsChange.Subscribe(popup, refresh);
  Game::OnTicketsChange.Subscribe(popup, refresh);
  // The loading screen has to come down for the player to choose; a confirmed choice puts it up
  // again.
  App::ShowLoading(false);
  PopupManager::Instance()->Show(popup);
  return popup;
}

void PopupCloud::Withdraw() {
  // The question is closed before the popup that asked it, and it is null until a button has been
  // pressed. The list holds its own references, so both objects stay alive while they are being
  // closed. `Done` gets no action here, which is why neither choice runs.
  for (const Ref<Popup>& popup : {Ref<Popup>(question_), Ref<Popup>(this)}) {
    if (popup && popup->IsOpen()) PopupManager::Instance()->Done(popup);
  }
}

void PopupCloud::RefreshLocal() { local_.Fill(App::Game()->TimestampLong(), LocalSummary()); }

std::string PopupCloud::BookFriendlyName(std::string_view book_id) {
  constexpr std::string_view kDigits = "0123456789";
  const std::size_t first = book_id.find_first_of(kDigits);
  if (first == std::string_view::npos) return std::string(book_id);
  // Only the first run of digits counts: "sunmere_12_b3" gives "Season 12". When the digits reach
  // the end of the key, the search returns npos and the length comes out far too large, which
  // `substr` cuts to what is left.
  return fmt::format("Season {}", book_id.substr(first, book_id.find_first_not_of(kDigits, first) - first));
}

std::string PopupCloud::GetPlayingString(std::string_view name, int episodes) {
  // 0 takes the singular too, as the test is for more than 1.
  return fmt::format("<color=yellow>Playing</color><br><b>{}</b><br><b>{}</b> {} played", name, episodes,
                     episodes > 1 ? "episodes" : "episode");
}

PopupCloud::Summary PopupCloud::LocalSummary() {
  Game& game = *App::Game();
  return {.gems = Core::Util::NumberToString(game.Gems()),
          .tickets = Core::Util::NumberToString(game.Tickets()),
          .games = std::to_string(game.GamesPlayed()),
          .progress = GetPlayingString(BookLabel(App::Book()), game.TicketEpisodesGet(App::Book()))};
}

// From the node that loading takes, checked whole (`NodeFault`), read as the game reads its own save.
PopupCloud::Summary PopupCloud::CloudSummary(const Json& node) {
  const Json& status = Member(node, "status");
  const auto count = [](const Json& parent, std::string_view key, std::int64_t absent) {
    return AsInteger(Member(parent, key)).value_or(absent);
  };
  const std::string book = AsText(Member(status, "lastbook")).value_or(Constants::SEASON_DEFAULT);
  // A book that the library lacks counts as 1 episode. The cast loses nothing, as `NodeFault` has
  // held this number to 0 to 9999.
  const auto episodes = static_cast<int>(count(Member(Member(node, "library"), book), "ticket_episodes", 1));
  return {.gems = Core::Util::NumberToString(static_cast<int>(count(status, "gems", Constants::DEFAULT_GEMS))),
          .tickets = Core::Util::NumberToString(static_cast<int>(count(status, "tickets", Config::TicketsMaxAmount()))),
          .games = std::to_string(count(status, "gamesplayed", 0)),
          .progress = GetPlayingString(BookLabel(book), episodes)};
}

void PopupCloud::Side::Fill(std::int64_t timestamp, const Summary& summary) const {
  time->SetText(TimeText(timestamp));
  gems->SetText(summary.gems);
  tickets->SetText(summary.tickets);
  // `games` is the one label not marked Required in `Describe`, so it alone is tested for null.
  if (games) games->SetText(summary.games);
  progress->SetText(summary.progress);
}

void PopupCloud::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "getcloud") {
    Confirm(cloud_, "mergeWarningCloud");
  } else if (key == "keeplocal") {
    Confirm(local_, "mergeWarningLocal");
  } else {
    Log::Info("<Unhandled> OnPopupPanelButtonClick:\n{}", button_tag);
  }
}

void PopupCloud::Confirm(const Side& side, std::string_view warning_key) {
  // The action is copied into the closure, so the answer does not depend on the `side` reference,
  // which ends with this call.
  const auto choose = [this, on_chosen = side.on_chosen] {
    App::ShowLoading(true);
    Done(on_chosen);
  };
  // The warning quotes the time label as it stands on the chosen side. Title and body have been
  // through `App::T` already, so the question is told not to translate them again. A no runs
  // nothing.
  question_ = PopupQuestion::Show(App::T("are_sure"), Format(App::T(warning_key), side.time->Text()),
                                  Owned(this, choose), /*on_no=*/{}, /*yes=*/{}, /*no=*/{}, /*gem_cost=*/0,
                                  /*analytics_tag=*/{}, /*store_context=*/{}, /*translate_title_body=*/false);
}

}  // namespace tidemates
