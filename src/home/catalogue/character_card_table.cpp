/*
 * Builds a book's cast table from its information, the stored story variables and the autosave of
 * the episode being played. Cards from the autosave go into the variables first, so one pass over
 * the variables finds them all. The table keeps the order of insertion, which is why the cards go
 * in before the rest of the cast.
 */
#include "home/catalogue/character_card_table.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "home/catalogue/book_info.h"
#include "home/catalogue/library_data.h"
#include "story/player/narrative_canvas.h"
#include "story/player/runtime_save.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

// An exception ends here, so `Calculate` still goes on with the stored cards and those already
// added.
void AddCardsInProgress(NarrativeVarsRAM& vars, const std::string& book_key, int episode) try {
  const std::shared_ptr<RuntimeSave> autosave = NarrativeCanvas::RuntimeProgress_GetAutosave(book_key);
  if (!autosave) return Log::Info("*** AUTOSAVE IS NULL ***");
  // With episode 5 being played, cards from an autosave of episode 4 are left out.
  if (autosave->episodeID != episode) {
    return Log::Info("× Discard Autosave Playing <b>{}.{}</b> due is obsolete.", autosave->bookKey,
                     autosave->episodeID);
  }
  Log::Info("Found Autosave Playing <b>{} EP{:02}</b>", book_key, episode);
  for (const std::string& pack : autosave->Cards) {
    const std::string key = BookCharacterCard::CreateFromCSV(pack).keyName;
    if (Constants::VERBOSE()) Log::Info(" + InProgress Level Card <b>{}</b>", key);
    vars.AddBookCharacterCardToList(key, pack);
  }
} catch (const std::exception&) {
  Log::Warning("Exception trying to load in-progress cards...");
}

}  // namespace

void CharacterCardTable::Calculate(const Ref<SceneObject>& owner, const std::string& book_key) try {
  if (complete_.contains(book_key)) return;
  // Reading the book's information registers the cast, by which the variables know them.
  const std::shared_ptr<const BookInfo> info = App::Library()->GetBookInfo(book_key);
  const int episode = App::Game()->PlayingEpisodeGet(book_key);
  const Ref<NarrativeVarsRAM> vars = NarrativeVarsRAM::NewFromStoredVars(owner, book_key, episode);
  // A repeated run starts from an empty table. The reference stays good because a `std::map` does
  // not move its elements.
  Cards& table = books_[book_key] = Cards();
  AddCardsInProgress(*vars, book_key, episode);

  const std::map<std::string, BookCharacterCard> sorted(vars->cards.begin(), vars->cards.end());
  for (const auto& [key, card] : sorted) {
    table.insert_or_assign(key, {.card = card, .narrativeInfo = vars->GetTidemate(key)});
  }
  // The rest of the cast is known only once the book is on the device.
  if (!info) return;
  // Without the information this is not reached, so a later call tries again.
  complete_.insert(book_key);
  for (const TidemateDefinition& member : info->avatarsInfo) {
    // Cards have lower-case keys: one under "anna" keeps the member "Anna" from being listed a
    // second time.
    if (!table.contains(ToLower(member.name))) table.try_emplace(member.name);
  }
  Log::Info("CharacterCards Found <color=yellow> {} / {}</color>", sorted.size(), table.size());
} catch (const std::exception& error) {
  Log::Error(error.what());
}

}  // namespace tidemates
