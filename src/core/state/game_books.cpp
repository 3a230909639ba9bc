// What the state tree keeps for each book.
#include <algorithm>

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "home/catalogue/library_data.h"
#include "integrations/analytics/analytics.h"
#include "story/player/narrative_canvas.h"
#include "story/player/runtime_save.h"
#include "story/player/step_count.h"

namespace tidemates {
namespace {

// Sends the points a reset took away, under the current book. Callers run it after the points have
// been taken, so the event describes a finished change. The previous choice is sent as "0" when no
// story canvas exists.
void ReportAffinityReset(int points, int episode) {
  const Ref<NarrativeCanvas> story = NarrativeCanvas::GetInstance();
  Analytics::SendEntertainmentMeterUpdated(std::to_string(StoryStepCount()), std::to_string(episode), App::Book(), "0",
                                           story ? story->prevSelectedOption : "0", std::to_string(points),
                                           std::to_string(episode));
}

void DeleteAutosavesOf(std::string_view book) {
  NarrativeCanvas::RuntimeProgress_Delete(NarrativeCanvas::GetAutoSaveNames(std::string(book)));
}

// Decides where a book's total lives, by the suffix of its key: "x_1" matches, "x_11" does not.
// The status value carries no book name, so all matching books share one total.
bool KeepsAffinityInStatus(std::string_view book) { return book.ends_with("_1"); }

// Builds the path without the Ensure that audienceAffinity() uses. Reading a total and forming an
// upload path both start from here.
SaveNode AffinityNodeOf(std::string_view book) { return SaveNode() / "library" / book / "audience_affinity"; }

std::string EpisodeKey(int episode) { return fmt::format("ep{}", episode); }

// For volume 2, episode 3 the node sits under purchased_options, then vol2, then ep3. Reader and
// writer both go through this helper, so their paths cannot drift apart.
SaveNode PurchasedOptionsOf(Game& game, const NarrativeCanvasParams& params) {
  return game.PurchasedOptions(params.bookKey, fmt::format("vol{}", params.volumeID), EpisodeKey(params.volumeEID),
                               "purchased_options");
}

}  // namespace

// A book with no stored episode counts as being at episode 1.
int Game::PlayingEpisodeGet(std::string_view book) { return GetInt("episode", GetBookNode(book), 1); }

void Game::PlayingEpisodeSet(std::string_view book, int episode) {
  Store(GetBookNode(book), "episode", episode);
  // Raised after the store, so a listener that reads the episode back finds the new one.
  OnEpisodeChange.Raise(App::GetEpisodeNameInt());
}

int Game::PlayingEpisode() { return PlayingEpisodeGet(App::Book()); }
void Game::SetPlayingEpisode(int episode) { PlayingEpisodeSet(App::Book(), episode); }

void Game::PlayingEpisodeBookIncrease() {
  const int next = PlayingEpisode() + 1;
  SetPlayingEpisode(next);
  // The signal carries the episode now being entered: completing episode 3 stores 4 and sends 4.
  App::signals.Raise(EpisodeCompleteSignal{next});
}

std::string Game::PlayerNameGet(std::string_view book) { return Trim(GetString("name", GetBookNode(book))); }
void Game::PlayerNameSet(std::string_view book, std::string_view name) { Store(GetBookNode(book), "name", name); }
// Having a name is what marks a book as played. The name is trimmed on reading, so one made of
// blanks counts as none.
bool Game::PlayedBook(std::string_view book) { return !PlayerNameGet(book).empty(); }

std::string Game::Partner(std::string_view book) { return GetString("partner", GetBookNode(book)); }
void Game::PartnerSet(std::string_view book, std::string_view partner) { Store(GetBookNode(book), "partner", partner); }

std::string Game::PlayerConfigGet(std::string_view book) { return GetString("player", GetBookNode(book)); }
std::string Game::PlayerConfig() { return PlayerConfigGet(App::Book()); }
void Game::SetPlayerConfig(std::string_view config) { Store(GetBookNode(App::Book()), "player", config); }

int Game::TicketEpisodesGet(std::string_view book) { return GetInt("ticket_episodes", GetBookNode(book), 1); }
void Game::TicketEpisodesSet(std::string_view book, int episode) {
  // This value can only grow: with 5 stored, setting 3 changes nothing. The getter falls back to
  // 1, so setting 1 on a new book stores nothing either.
  if (episode > TicketEpisodesGet(book)) Store(GetBookNode(book), "ticket_episodes", episode);
}

int Game::SeenEpisodesGet(std::string_view book) { return GetInt("seen_episodes", GetBookNode(book)); }
void Game::SeenEpisodesSet(std::string_view book, int count) { Store(GetBookNode(book), "seen_episodes", count); }

void Game::ResetField(std::string_view field_name, std::string_view season) {
  const SaveNode book = GetBookNode(season);
  // The field is emptied, not removed, and a book without it does not gain an empty one.
  if (Peek(book).contains(ToLower(field_name))) SetString(field_name, "", book);
}

std::string Game::Characters(std::string_view book) { return Trim(GetString("characters", GetBookNode(book))); }
void Game::CharactersSet(std::string_view book, std::string_view names) {
  Store(GetBookNode(book), "characters", names);
}

// Names are kept in one string joined by semicolons, so a name must not contain one. "Ana" and
// then "Ben" gives "Ana;Ben"; adding "ana" after that changes nothing. The save is requested even
// when the character was already met.
void Game::CharactersAdd(std::string_view book, std::string_view character, bool save_after_add) {
  if (!HasMetCharacter(book, character)) {
    const std::string met = Characters(book);
    CharactersSet(book, met.empty() ? std::string(character) : fmt::format("{};{}", met, character));
  }
  if (save_after_add) Save();
}

std::vector<std::string> Game::CharactersList(std::string_view book) {
  const std::string met = Characters(book);
  // The empty string is handled here, so that a book without characters gives an empty list
  // whatever Split makes of it.
  return met.empty() ? std::vector<std::string>() : Split(met, ';');
}

bool Game::HasMetCharacter(std::string_view book, std::string_view character) {
  // Compares whole names without regard to case, so "Anna" in the list does not count as having
  // met "Ann".
  return std::ranges::any_of(CharactersList(book),
                             [&](const std::string& name) { return EqualsIgnoreCase(name, character); });
}

// All four values are replaced together, so switching the TV off also overwrites the stored avatar
// with whatever the caller passes.
void Game::SetTVIsEnable(std::string_view book, int value, std::string_view avatar_name, std::string_view expression,
                         std::string_view dress_name) {
  const SaveNode node = GetBookNode(book);
  Store(node, "tv_enabled", value);
  Store(node, "tv_avatar_name", avatar_name);
  Store(node, "tv_avatar_expression", expression);
  Store(node, "tv_avatar_dress", dress_name);
}

int Game::GetTVIsEnable(std::string_view book) { return GetInt("tv_enabled", GetBookNode(book)); }
std::string Game::GetTVAvatarName(std::string_view book) { return GetString("tv_avatar_name", GetBookNode(book)); }
std::string Game::GetTVAvatarExpression(std::string_view book) {
  return GetString("tv_avatar_expression", GetBookNode(book));
}
std::string Game::GetTVDressName(std::string_view book) { return GetString("tv_avatar_dress", GetBookNode(book)); }

SaveNode Game::PurchasedOptions(std::string_view book, std::string_view volume, std::string_view episode,
                                std::string_view parent) {
  return Ensure(GetBookNode(book) / parent / volume / episode);
}

bool Game::HasPurchasedOption(const NarrativeCanvasParams& params, std::string_view option_id) {
  // The empty checks come first, so no node is looked up or created for a missing book key or
  // option.
  return !params.bookKey.empty() && !option_id.empty() && GetInt(option_id, PurchasedOptionsOf(*this, params)) != 0;
}

void Game::SetOptionPurchased(const NarrativeCanvasParams& params, std::string_view option_id) {
  if (!params.bookKey.empty() && !option_id.empty()) Store(PurchasedOptionsOf(*this, params), option_id, 1);
}

int Game::GetEntertainmentPointsForEpisode(std::string_view book) {
  return GetInt("entertainment_points", GetBookNode(book));
}

void Game::SetEntertainmentPointsForEpisode(std::string_view book, int points) {
  const SaveNode node = GetBookNode(book);
  Store(node, "entertainment_points", points);
  // Records the story step at which the points were set. Zero points also clear the step, so no
  // old step stays behind without points.
  Store(node, "et_step", points != 0 ? StoryStepCount() : 0);
}

int Game::GetLastSavedEtStep(std::string_view book) { return GetInt("et_step", GetBookNode(book)); }

SaveNode Game::audienceAffinity() { return Ensure(GetBookNode(App::Book()) / "audience_affinity"); }

int Game::GetAudienceAffinity(std::string_view book) {
  return KeepsAffinityInStatus(book) ? GetInt("audienceAffinity", status()) : GetInt("total", AffinityNodeOf(book));
}

// Must choose the place by the same test as GetAudienceAffinity, or a stored total would not be
// read back.
void Game::SetAudienceAffinity(std::string_view book, int total) {
  if (KeepsAffinityInStatus(book)) {
    Store(status(), "audienceAffinity", total);
  } else {
    Store(GetBookNode(book) / "audience_affinity", "total", total);
  }
}

int Game::GetEpisodeAudienceAffinity(std::string_view /*book*/, int episode) {
  return GetInt(EpisodeKey(episode), audienceAffinity());
}

void Game::SetEpisodeAudienceAffinity(std::string_view book, int episode, int points) {
  SetInt(EpisodeKey(episode), points, audienceAffinity(), AffinityNodeOf(book).UploadPath(EpisodeKey(episode)));
}

void Game::RemoveETPointsFromAffinity(int points, bool all) {
  // With `all` set, the points are ignored and the total becomes zero.
  SetAudienceAffinity(App::Book(), all ? 0 : GetAudienceAffinity(App::Book()) - points);
}

// Moves an episode's points out of the total and returns them. With a total of 50 and 20 in the
// episode, the total becomes 30, the episode 0, and 20 is returned. The points are read before
// they are cleared; a second call finds 0 and subtracts nothing more.
int Game::TakeEpisodeAffinity(int episode) {
  const int points = GetEpisodeAudienceAffinity(App::Book(), episode);
  RemoveETPointsFromAffinity(points, false);
  SetEpisodeAudienceAffinity(App::Book(), episode, 0);
  return points;
}

void Game::ResetEpisodeAffinityPoints(int episode) {
  Log::Info("Reset Episode {}", episode);
  const auto take = [this](int from) {
    const int points = TakeEpisodeAffinity(from);
    Log::Info("Reset Episode Reset Points {}", points);
    return points;
  };
  int points = take(episode);
  // The following episode may already hold points, and they go too. With 20 in episode 3 and 5 in
  // episode 4, resetting episode 3 reports 25 under episode 3.
  if (GetEpisodeAudienceAffinity(App::Book(), episode + 1) > 0) points += take(episode + 1);
  ReportAffinityReset(points, episode);
}

void Game::ResetVolumeAffinityPoints(int curr_episode, int first_episode_in_vol) {
  Log::Info("Reset Volume currEpisode {} firstEpisodeInVol {}", curr_episode, first_episode_in_vol);
  int points = 0;
  // Both ends are included: from 6 down to 4 clears three episodes. If the first episode lies
  // above the current one, nothing is taken and 0 is reported.
  for (int episode = curr_episode; episode >= first_episode_in_vol; --episode) points += TakeEpisodeAffinity(episode);
  Log::Info("Reset Volume Reset Points {}", points);
  ReportAffinityReset(points, curr_episode);
}

void Game::ResetSeasonAffinityPoints(int curr_episode) {
  Log::Info("Reset Season currEpisode {}", curr_episode);
  int points = 0;
  for (int episode = curr_episode; episode >= 1; --episode) points += TakeEpisodeAffinity(episode);
  // The loop has already subtracted each episode's points. This sets the total to zero, so points
  // that no visited episode accounted for go as well.
  RemoveETPointsFromAffinity(points, true);
  Log::Info("Reset Season Reset Points {}", points);
  ReportAffinityReset(points, curr_episode);
}

void Game::DeleteAutosaves() {
  if (!App::Library()) {
    Log::Warning("--- DeleteAutosaves App.Library is null");
    return;
  }
  try {
    // The launch takes a cloud save before it has loaded the catalogue.
    if (!App::Library()->Initialized()) std::ranges::for_each(BooksWithAutosave(), &DeleteAutosavesOf);
    for (const LibraryData::BookGroup* group : App::Library()->GetSortedBooksGroups()) {
      for (const LibraryData::Book* book : group->GetSortedBooks()) {
        // Without a key there is no book to form autosave names from.
        if (book->key.empty()) {
          Log::Info("--- DeleteAutosaves book is null or key empty");
        } else {
          DeleteAutosavesOf(book->key);
        }
      }
    }
    Log::Info("Delete old Autosaves: Completed");
  } catch (const std::exception& error) {
    // An exception ends the pass: autosaves deleted before it stay deleted, the remaining books
    // are skipped, and the caller is not told.
    Log::Warning("Unable to delete old Autosaves...{}", error.what());
  }
}

// Returns true when the book is not in the catalogue or has just been repaired, and false when it
// needs no repair or an exception was caught.
bool Game::TEST_FixMissingData(std::string_view book_key) try {
  const LibraryData::Book* book = App::Library()->GetBook(book_key);
  if (book == nullptr) return true;
  const int episode = PlayingEpisodeGet(book_key);
  Log::Info("====== CHECK BOOK {} CURRENT EPISODE {}", book_key, episode);
  // The repair is for one case: the book with ID 6, standing at episode 2 with no player name.
  if (episode != 2 || book->GetID() != 6 || PlayedBook(book_key)) return false;

  Analytics::Send_DeveloperLog(Analytics::DEVELOPER_TAG_MISSING_PLAYERNAME, "");
  PlayingEpisodeSet(book_key, 1);
  // Autosaves go along with the step back to episode 1, so none from before it remains to resume
  // from. The save comes last, to take in the changed episode.
  DeleteAutosavesOf(book_key);
  Save();
  return true;
} catch (const std::exception&) {
  Log::Warning("FIX MISSING DATA: Exception");
  return false;
}

}  // namespace tidemates
