#include "home/episodes/episode_service_provider.h"

#include "core/app/app.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "home/catalogue/library_data.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {

int IEpisodeService::CurrentEpisode(const std::string& book) { return App::Game()->PlayingEpisodeGet(book); }

bool IEpisodeService::AreReleasedEpisodesFinished(const std::string& book) {
  return CurrentEpisode(book) > App::Library()->GetBook(book)->episodes;
}

// Incomplete: charges no ticket and raises no signal.
bool IEpisodeService::TryEnterEpisode(const std::string& book, int episode) {
  App::SetBook(book);
  App::Game()->SetPlayingEpisode(episode);
  NarrativeCanvas::sharedParams.SetupFromBookEpisode(book, episode);
  ScreenLoader::Open(App::Library()->GetBook(book)->GetBookScene(), true);
  return true;
}

// Incomplete: neither reports nor saves.
void IEpisodeService::ExitEpisode() { ScreenLoader::Open("2_MyLibrary"); }

IEpisodeService& EpisodeServiceProvider::EpisodeService() {
  static IEpisodeService service;
  return service;
}

}  // namespace tidemates
