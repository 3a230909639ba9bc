/*
 * Fills the record that tells the story player which episode to play. A book key is first turned
 * into an id, so both set-up calls end in the same code, which takes the numbers from the
 * catalogue, the level arithmetic and the A/B test. QA mode is a separate switch thrown
 * afterwards.
 */
#include "story/player/narrative_canvas_params.h"

#include "core/app/app.h"
#include "core/config/ab_tests.h"
#include "home/catalogue/library_data.h"
#include "story/stage/diary_room_controller.h"

namespace tidemates {

void NarrativeCanvasParams::SetupFromBookEpisode(int book_id, int episode_book_id) {
  // A missing book throws before any field is written, so the earlier parameters survive a failed
  // call.
  const auto book = App::Library()->GetBookByID(book_id);
  if (!book) throw DataError(fmt::format("The catalogue has no book {}", book_id));
  bookID = book_id;
  bookKey = book->key;
  episodeID = episode_book_id;
  volumeID = App::GetDayFromGameLevel(episodeID);
  volumeEID = App::GetDayLevelFromGameLevel(episodeID);
  variant = ABTests::AB_Narrative(bookID, episodeID);

  if (const auto episode = book->GetEpisodeInfo(episodeID); episode && episode->volume) {
    volumeIDSN2 = episode->volume->ID;
    // The catalogue counts from 0 here and the record from 1, so 0 becomes 1.
    episodeInVol = episode->volumeEpisodeID + 1;
    if (Constants::VERBOSE()) {
      Log::Info("<color=white>Episode Cached {}</color> vol:{} ep:{} (Global:{})", episode->name, volumeIDSN2,
                episodeInVol, episodeID);
    }
  }
  qaMode = false;
  Log::Info("<color=yellow><b>NARRATIVE BOOK key: {} bookID: {} episode: {} volume: {} episodeInVol: {}</b></color>",
            bookKey, bookID, episodeID, volumeIDSN2, episodeInVol);
}

void NarrativeCanvasParams::SetupFromBookEpisode(const std::string& book_key, int episode_book_id) {
  const auto book = App::Library()->GetBook(book_key);
  if (!book) throw DataError("The catalogue has no book " + book_key);
  SetupFromBookEpisode(book->GetID(), episode_book_id);
}

// Call it after SetupFromBookEpisode, which clears the flag again.
void NarrativeCanvasParams::SetQA_Mode() {
  Log::Info("QA MODE NARRATIVE");
  qaMode = true;
  DiaryRoomController::isZoomInTriggerd = false;
}

}  // namespace tidemates
