// What the home does with a request about a book, and the download that may have to come first.
#include "core/app/app.h"
#include "core/network/internet_connection.h"
#include "core/network/internet_popup_manager.h"
#include "core/popups/popup_info.h"
#include "core/screens/screen_loader.h"
#include "core/util/routine_extensions.h"
#include "economy/store/popup_store.h"
#include "engine/base/strings.h"
#include "home/episodes/episode_service_provider.h"
#include "home/library/runner_library.h"
#include "home/preview/book_preview_canvas_ui.h"
#include "story/popups/popup_narrative_reset.h"

namespace tidemates {
namespace {

constexpr char kDownloaderError[] = "<b><color=orange>DOWNLOADER ERROR: </color></b> ";

// These names end in Play and those of OpensScreen in a screen; both need the book's content on
// the device. "openPreview" and "openStore" are in neither list, so HoldBackBookEvent lets them
// pass unchecked.
bool PlaysEpisode(std::string_view event) { return event == "playNewBookGeneric" || event == "continueBook"; }
bool OpensScreen(std::string_view event) {
  return event == "openCloset" || event == "openCharacters" || event == "resetBook";
}

// Episodes count from 1, and only "continueBook" names one. Data of "7" gives 7, no data gives 1,
// and "abc" gives 1 after an error in the log.
int EpisodeOf(const PendingDownloadInfo& event) {
  if (event.eventName != "continueBook" || !event.eventData) return 1;
  const std::optional<int> episode = ParseInt(*event.eventData);
  if (!episode) Log::Error("\"{}\" is not the number of an episode", *event.eventData);
  return episode.value_or(1);
}

// Data that is not a number is let through, as EpisodeOf turns it into 1 later. With 5 released
// episodes, "5" passes and "6" shows the popup and refuses the event.
bool RefuseUnreleased(const LibraryData::Book& book, const std::optional<std::string>& data) {
  const std::optional<int> episode = ParseInt(data.value_or(""));
  if (!episode || *episode <= book.episodes) return false;
  Log::Info("Unreleased Episode ID {} ({} Released)", *episode, book.episodes);
  PopupInfo::ShowLiteral(fmt::format("{} {}", App::T("episode"), *episode), App::T("episodeUnreleased"));
  return true;
}

}  // namespace

void RunnerLibrary::OnGameEvent(std::string event_name, std::string book_key, std::optional<std::string> event_data) {
  // A new request replaces one that still waits for its download. The replay from OnFinishDownload
  // loses nothing here, as it has already taken its event out.
  pending_.reset();
  Log::Info("OnGameEvent: <color=yellow>{}</color>, Book: <color=yellow>{}</color>{}", event_name, book_key,
            event_data ? " eventData: <color=yellow>" + *event_data + "</color>" : "");
  // The arguments are moved from here on, so the log above has to come first.
  const PendingDownloadInfo event{std::move(event_name), std::move(book_key), std::move(event_data)};
  const LibraryData::Book* book = App::Library()->GetBook(event.eventParam);
  // An event without a known book skips the checks. RunBookEvent then refuses to play it but still
  // opens screens.
  if (book != nullptr && HoldBackBookEvent(*book, event)) return;
  RunBookEvent(event, book != nullptr);
}

// True when the event is refused, or will be carried out later.
bool RunnerLibrary::HoldBackBookEvent(const LibraryData::Book& book, const PendingDownloadInfo& event) {
  if (!PlaysEpisode(event.eventName) && !OpensScreen(event.eventName)) return false;
  if (event.eventName == "continueBook") {
    App::HideLoadingFast();
    // Tested before the download, so that nothing is fetched for an episode that is not out.
    if (RefuseUnreleased(book, event.eventData)) return true;
  }
  // The answer is true even when RequestContent turns the event down for want of internet or a
  // downloader: the caller must not run it in either case.
  if (book.CheckRequireDownload()) {
    RequestContent(event);
    return true;
  }
  if (event.eventName != "openCloset") return false;
  Log::Info("Delay Open Closet...");
  App::ShowLoading(true);
  // The event is copied into the callback because the caller's object is gone when the timer
  // fires. RunBookEvent takes the loading cover away.
  RoutineExtensions::DoAfterSeconds(this, 0.25s, [this, event] { RunBookEvent(event, true); });
  return true;
}

// `known_book` matters to the two playing events alone; the others go ahead without it.
void RunnerLibrary::RunBookEvent(const PendingDownloadInfo& event, bool known_book) {
  const std::string& name = event.eventName;
  if (PlaysEpisode(name)) {
    if (!known_book) return;
    App::ShowLoading(false);
    Play(event.eventParam, EpisodeOf(event));
  } else if (name == "openCharacters") {
    App::CreateScreenshots(App::Book(), false, Owned(this, [this] {
                             App::HideLoadingFast();
                             preview_->OnOpenCharacters();
                           }));
  } else if (name == "openPreview") {
    App::ShowLoading(false);
    preview_->OpenPreview(event.eventParam);
    preview_->AnimateAndUpdateUI();
  } else if (name == "openStore") {
    App::ShowLoading(false);
    PopupStore::Show("unknown_context");
  } else if (name == "openCloset") {
    App::HideLoadingFast();
    preview_->OnOpenCloset();
  } else if (name == "resetBook") {
    App::HideLoadingFast();
    PopupNarrativeReset::Show({});
  }
}

// Goes through OnGameEvent instead of calling Play, so a missing book is downloaded first. There
// is no event data, so the episode is 1.
void RunnerLibrary::OnPlayNewBook(const LibraryData::Book& book) {
  Log::Info("<b>PLAY NEW BOOK:</b> {}", book.ToString());
  OnGameEvent("playNewBookGeneric", book.key);
}

void RunnerLibrary::Play(const std::string& book, int episode) {
  EpisodeServiceProvider::EpisodeService().TryEnterEpisode(book, episode, nullptr);
}

// Both early returns come before `pending_` is set, so a request that cannot be served leaves
// nothing waiting.
void RunnerLibrary::RequestContent(const PendingDownloadInfo& event) {
  if (!App::HasInternet()) return App::PromptForInternet();
  if (!DownloadManager::Instance()) return ReportMissingDownloader();
  // Kept as a copy, since it must outlive the caller. IsPackageNeededNow picks the packages by it
  // and OnFinishDownload replays it.
  pending_ = event;
  OpensScreen(event.eventName) ? App::ShowLoading(true) : App::HideLoadingFast();
  Log::Info("Query Download...");
  RoutineExtensions::DoAfterSeconds(this, 0.25s, [this] {
    // Looked up again, because the downloader may have gone during the delay. The request is then
    // dropped and the cover lifted.
    if (!DownloadManager::Instance()) {
      pending_.reset();
      return App::ShowLoading(false);
    }
    downloadDescription_ = "Storyline";
    DownloadPendingBook();
  });
}

void RunnerLibrary::DownloadPendingBook() {
  if (!DownloadManager::Instance()) return ReportMissingDownloader();
  // Stays in force until OnFinishDownload switches it off, whatever the result.
  App::InternetPopup()->SetEnforceRequirement(true);
  DownloadManager::Instance()->Open(this, true);
}

// Sets no pending event. OnFinishDownload takes the lack of one as the sign that the catalogue was
// fetched.
void RunnerLibrary::DownloadCatalogue() {
  if (!DownloadManager::Instance()) return ReportMissingDownloader();
  downloadDescription_ = "Library";
  DownloadManager::Instance()->Open(this, true);
}

bool RunnerLibrary::IsPackageNeededNow(const std::string& package_name) {
  const std::string name = ToLower(package_name);
  if (name.empty()) return false;
  // A base package is needed with or without a waiting book, any other only for the book that
  // waits. While "abc" is pending, "Game/ABC_art" becomes "game/abc_art" and matches.
  return DownloadManager::IsBasePackage(name) || (pending_ && name.starts_with("game/" + pending_->eventParam));
}

// Puts no question to the player: it lifts the loading cover and ends at once.
Routine RunnerLibrary::WaitForUserConsentForDownload(int) {
  App::HideLoadingFast();
  co_return;
}

void RunnerLibrary::OnFinishDownload(DownloadManager::Error error) {
  App::InternetPopup()->SetEnforceRequirement(false);
  // Emptied before the result is looked at, so a failed download leaves no request behind.
  const std::optional<PendingDownloadInfo> event = std::exchange(pending_, std::nullopt);
  if (error != DownloadManager::Error::None) return ReportDownloadFailure("Download Finish: " + EnumName(error));
  if (!event) return AdoptCatalogue();
  const LibraryData::Book* book = App::Library()->GetBook(event->eventParam);
  // The content is checked once more after a success. Were it still missing, the replay below
  // would ask for the same download again, round and round.
  if (!event->eventParam.empty() && (book == nullptr || book->CheckRequireDownload())) {
    return ReportDownloadFailure("Can't load files: None");
  }
  OnGameEvent(event->eventName, event->eventParam, event->eventData);
}

void RunnerLibrary::AdoptCatalogue() {
  // With a catalogue already loaded there is nothing to adopt. Otherwise the library screen is
  // opened anew, so that CR_Reload runs again and now finds one.
  if (App::Library()->GetFileInfo() != nullptr) return;
  if (!App::Library()->Init()) return ReportDownloadFailure("Can't load files: None");
  App::LoadLanguage();
  ScreenLoader::Open(Constants::SCENE_LIBRARY);
}

// AbandonOpening gives the shelves their footer tab and floating buttons back if a preview was
// about to open.
void RunnerLibrary::ReportMissingDownloader() {
  App::HideLoadingFast();
  Log::Warning("NOT FOUND DOWNLOADER!");
  PopupInfo::Show("networkError", "unableToConnect");
  AbandonOpening();
}

void RunnerLibrary::ReportDownloadFailure(const std::string& text) {
  App::ShowLoading(false);
  AbandonOpening();
  Log::Warning(kDownloaderError + text);
  // The text goes to the log alone. What the player reads depends on the connection at this
  // moment, not on the error.
  if (App::HasInternet()) {
    PopupInfo::Show("contentUnavailable", "contentNotAvailable");
  } else {
    PopupInfo::Show("networkError", "unableToConnect");
  }
}

}  // namespace tidemates
