/*
 * Leads the preview through opening, showing and closing, with `opening_` and `closing_` as its
 * state. `Open` prepares the book and sends "openPreview" through the runner, at once or after a
 * download, and `OpenPreview` then fills and shows the panel. `Close` slides the pages away and
 * lets `Hide` switch them off and clear both flags a moment later. Footer keys switch pages or
 * become book events, while the closet takes over the screen and hands it back through callbacks.
 * Much of this relies on `PrepareOpen` having set the static key, the catalogue entry and the
 * app's book together.
 */
#include "home/preview/book_preview_canvas_ui.h"

#include "characters/closet/closet_manager.h"
#include "characters/wardrobe/closet.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/network/internet_popup_manager.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "economy/daily/end_of_day_chest_banner.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_groups.h"
#include "home/catalogue/library_data.h"
#include "home/library/library_footer_ui.h"
#include "home/library/runner_library.h"
#include "home/preview/episode_preview.h"
#include "integrations/analytics/analytics.h"
#include "integrations/sharing/popup_share.h"
#include "story/popups/popup_narrative_reset.h"

namespace tidemates {
namespace {

// Where a page waits beside the screen.
constexpr float kOffScreen = 2048;

// Without a home runner the event is dropped silently.
void SendBookEvent(const std::string& event, const std::string& book_key, std::optional<std::string> data = {}) {
  if (const auto runner = RunnerLibrary::GetInstance()) runner->OnGameEvent(event, book_key, std::move(data));
}

// Stops a slide that is still running, so that two tweens do not pull the page in different
// directions. The page rests at 0 and ends up at 2048, where it stays until `AnimateRoot` puts it
// back.
void SlideOut(const Ref<SceneObject>& root, Seconds duration) {
  KillTweens(root);
  MoveXTo(root, kOffScreen, duration).WithEase(Ease::InCubic);
}

}  // namespace

REGISTER_COMPONENT(BookPreviewCanvasUI);

void BookPreviewCanvasUI::Describe(Schema<BookPreviewCanvasUI>& schema) {
  using Self = BookPreviewCanvasUI;
  schema.Field("cover", &Self::cover_).Required();
  schema.Field("title", &Self::title_).Required();
  schema.Field("subtitle", &Self::subtitle_).Required();
  schema.Field("playLabel", &Self::playLabel_).Required();
  schema.Field("newContentMark", &Self::newContentMark_).Required();
  schema.Field("playButton", &Self::playButton_).Required();
  schema.Field("resetButton", &Self::resetButton_).Required();
  schema.Field("episodeTemplate", &Self::episodeTemplate_).Required();
  schema.Field("volumeTemplate", &Self::volumeTemplate_).Required();
  schema.Field("volumesDropdown", &Self::volumesDropdown_).Required();
  schema.Field("closetNewMark", &Self::closetNewMark_).Required();
  schema.Field("closetButton", &Self::closetButton_).Required();
  schema.Field("charactersButton", &Self::charactersButton_).Required();
  schema.Field("topBackground", &Self::topBackground_).Required();
  // Not required, which is why `OpenPreview` tests it before use.
  schema.Field("chestBanner", &Self::chestBanner_);
  schema.Field("shareButton", &Self::shareButton_).Required();
  schema.Field("footer", &Self::footer_).Required();
  schema.Field("libraryRoot", &Self::libraryRoot_).Required();
  schema.Field("questsPage", &Self::questsPage_).Required();
  schema.Field("charactersPage", &Self::charactersPage_).Required();
  schema.Field("storePage", &Self::storePage_).Required();
  schema.Field("seasonRoot", &Self::seasonRoot_).Required();
  schema.Field("iboxPageRoot", &Self::iboxPageRoot_).Required();
  schema.Field("charactersPageRoot", &Self::charactersPageRoot_).Required();
  schema.Field("storePageRoot", &Self::storePageRoot_).Required();
  schema.Field("episodesRoot", &Self::episodesRoot_).Required();
  schema.Field("topUIRoot", &Self::topUIRoot_).Required();
  schema.Field("avatarRoot", &Self::avatarRoot_).Required();
  schema.Field("bottomUI", &Self::bottomUI_).Required();
  schema.Field("homeBackground", &Self::homeBackground_).Required();
  schema.Field("hideOnDisplay", &Self::hideOnDisplay_);
  schema.Field("hideOnDisplayPage", &Self::hideOnDisplayPage_);
  schema.Method("PlayButton", &Self::PlayButton);
  schema.Method("CheckScroll", &Self::CheckScroll);
  schema.Method("ShowShareReward", &Self::ShowShareReward);
  schema.Method("OnClickFooter", &Self::OnClickFooter);
  schema.Method("OnEvent", &Self::OnEvent);
  schema.Method("Close", &Self::Close);
}

void BookPreviewCanvasUI::OnCreated() {
  SetActive(episodeTemplate_, false);
  volumeTemplate_->SetActive(false);
  questsPage_->SetActive(false);
  // The reset button only sends a request; the list and the labels are renewed when the popup
  // reports that the reset has happened.
  PopupNarrativeReset::OnReset.Subscribe(this, &BookPreviewCanvasUI::UpdateStatusReset);
  resetButton_->onClick.Subscribe(this, &BookPreviewCanvasUI::OnResetClick);
}

void BookPreviewCanvasUI::ShowGroup(const std::vector<Ref<SceneObject>>& items, bool mode) {
  for (const auto& item : items) SetActive(item, mode);
}

int BookPreviewCanvasUI::LastPlayed() const { return RunnerLibrary::GetBookLastPlayedEpisode(currentBook_->key); }

bool BookPreviewCanvasUI::Open(std::string book_key) {
  const auto runner = RunnerLibrary::GetInstance();
  if (opening_ || closing_ || !runner) return false;
  const bool on_device = LibraryData::HasBookInfo(book_key) && App::Library()->GetBookInfo(book_key, false) != nullptr;
  if (!on_device && !App::HasInternet()) {
    App::PromptForInternet();
    return false;
  }
  PrepareOpen(book_key);
  // Raised before the event goes out, so that whatever the event starts already finds the panel
  // opening, and a second tap is refused.
  opening_ = true;
  if (on_device) {
    runner->OnGameEvent("openPreview", book_key);
  } else {
    // Has to be stored before the download starts, because `DownloadPendingBook` fetches the book
    // that this event names.
    runner->SetPendingDownloadNextEvent(PendingDownloadInfo{"openPreview", book_key, book_key});
    App::ShowLoading(true);
    runner->DownloadPendingBook();
  }
  return true;
}

// `book`, `currentBook_` and the app's book have to change together: the footer goes by the first,
// the play button by the second and the closet by the third. A completed book gets no play button.
void BookPreviewCanvasUI::PrepareOpen(const std::string& book_key) {
  book = book_key;
  currentBook_ = App::Library()->GetBook(book_key);
  App::SetBook(book_key);
  playButton_->SetActive(!App::Library()->IsBookCompleted(book_key));
}

void BookPreviewCanvasUI::OpenPreview(const std::string& book_key) {
  // After `Open` the key already matches and this is skipped. It matters when the event arrives
  // for a book that was not prepared here.
  if (book != book_key) PrepareOpen(book_key);
  // A book that has only just been downloaded has not registered its cast and wardrobe yet.
  App::Library()->GetBookInfo(book_key, true);
  App::Game()->TEST_FixMissingData(book_key);
  if (chestBanner_) chestBanner_->SetBook(book_key);
  shareButton_->SetActive(App::Game()->canShowSharedAppReward());
  Object()->SetActive(true);
  InitEpisodes();
  if (currentBook_ != nullptr) InitVolumesDropdown();
  if (const auto runner = RunnerLibrary::GetInstance()) runner->CalculateCharacterCards(book_key);
  ShowGroup(hideOnDisplayPage_, true);
  UpdateNewMarkItems();
}

void BookPreviewCanvasUI::Close() {
  if (IsCharacterPageOpen()) return OnClickFooter("season");
  if (closing_) return Log::Info("Wait Close...");
  closing_ = true;
  ShowGroup(hideOnDisplay_, true);
  for (const auto& root : {seasonRoot_, iboxPageRoot_, storePageRoot_}) SlideOut(root, 0.25s);
  SlideOut(charactersPageRoot_, 0.125s);
  avatarRoot_->SetActive(false);
  // The slowest slide takes 0.25 s, so at 0.3 s the pages are out of sight and can be switched
  // off. Until then `closing_` refuses a new `Open` and a second `Close`. The handle is kept
  // because a return from the closet has to cancel this call.
  hiding_ = CallAfter(this, 0.3s, [this] { OnFinishClose(); });
}

void BookPreviewCanvasUI::Hide() {
  ShowGroup({Object(), questsPage_, charactersPage_, storePage_}, false);
  if (const auto runner = RunnerLibrary::GetInstance()) runner->ShowfloatingButtons();
  // Hiding stops a row build, which would otherwise have cleared these.
  if (isCaching_) ClearCacheAndInstances();
  // Also frees a panel that was hidden in the middle of opening; with either flag left set, `Open`
  // would go on refusing.
  opening_ = closing_ = false;
}

void BookPreviewCanvasUI::QueryOpen(const std::string& book_key, const std::string& game_event) {
  Log::Info("Query Open {} (book: {})", game_event, book_key);
  SendBookEvent(game_event, book_key);
}

void BookPreviewCanvasUI::OnEvent(const std::string& name) { SendBookEvent(name, {}); }

void BookPreviewCanvasUI::OnClickFooter(const std::string& key) {
  bottomUI_->SetActive(true);
  if (key == "season") {
    // Falls back to the app's book when none has been prepared in this home. The season page is
    // shown even if `Open` refuses, for instance because the preview is already opening.
    Open(book.empty() ? App::Book() : book);
    ShowPage(seasonRoot_);
    topBackground_->SetActive(true);
  } else if (key == "inbox") {
    ShowPage(questsPage_);
  } else if (key == "store") {
    ShowPage(storePage_);
    Analytics::Send_OpenStore("unknown_context");
  } else if (key == "home") {
    // Leaving is ignored until the opening has ended.
    if (!opening_) Close();
  } else if (key == "openCharacters" || key == "openCloset" || key == "resetBook") {
    QueryOpen(App::Book(), key);
  } else {
    Log::Info("CLICK ON:{}", key);
  }
}

// The wanted page is not switched off first, so one that already shows is left undisturbed. The
// avatar goes off along with the other pages and comes back with the cast page.
void BookPreviewCanvasUI::ShowPage(const Ref<SceneObject>& page) {
  for (const auto& other : {seasonRoot_, questsPage_, storePage_, charactersPage_, avatarRoot_}) {
    if (other != page) other->SetActive(false);
  }
  page->SetActive(true);
  ShowGroup(hideOnDisplayPage_, page == seasonRoot_);
}

void BookPreviewCanvasUI::AnimateRoot(const std::string& item) {
  // Only the inbox enforces the internet requirement. Any other item lifts it, even one that is
  // not found below.
  App::InternetPopup()->SetEnforceRequirement(item == "inbox");
  const Ref<SceneObject> target = item == "season"  ? seasonRoot_
                                  : item == "inbox" ? iboxPageRoot_
                                  : item == "store" ? storePageRoot_
                                                    : nullptr;
  if (!target) return Log::Error("ITEM TO MOVE NOT FOUND {}", item);
  // The roots return to 0 first, since `Close` may have left them at 2048 or still be moving them.
  // The target alone then starts from 2048 and slides in.
  for (const auto& root : {seasonRoot_, iboxPageRoot_, storePageRoot_, charactersPageRoot_}) {
    KillTweens(root);
    root->SetAnchoredPosition({});
  }
  if (target == seasonRoot_) UpdateNewMarkItems();
  MoveXTo(target, 0, 0.25s).From(kOffScreen).WithEase(Ease::OutExpo);
}

void BookPreviewCanvasUI::AnimateAndUpdateUI() {
  AnimateRoot("season");
  footer_->DoTransition("season");
}

void BookPreviewCanvasUI::PlayButton() {
  const auto runner = RunnerLibrary::GetInstance();
  if (currentBook_ == nullptr || !runner) return;
  const int last = LastPlayed();
  App::Game()->SetPlayingEpisode(last);
  // With 12 episodes in total, 0 starts the book, 1 to 12 continue at that episode, and 13 means
  // that the last one is done. A finished book can be restarted here only if it is fully released;
  // otherwise the tap sends no event.
  if (last <= 0) {
    runner->OnPlayNewBook(*currentBook_);
  } else if (last <= currentBook_->episodesTotal) {
    runner->OnGameEvent("continueBook", currentBook_->key, std::to_string(last));
  } else if (currentBook_->IsFullyReleased()) {
    runner->OnGameEvent("resetBook", currentBook_->key);
  }
}

void BookPreviewCanvasUI::OnResetClick() {
  if (currentBook_ == nullptr || currentBook_->key.empty()) return Log::Warning("There is no current book to reset");
  Log::Info("CLICK RESET ON BOOK:{}", currentBook_->key);
  SendBookEvent("resetBook", currentBook_->key);
}

void BookPreviewCanvasUI::UpdateStatus() {
  if (currentBook_ == nullptr) return;
  const int last = LastPlayed();
  const bool finished = last > currentBook_->episodesTotal;
  const bool more_to_come = finished && !currentBook_->IsFullyReleased();
  // A finished book that still awaits episodes shows the new content mark and leaves the label as
  // it was. With 12 episodes in total that is the case from 13 on.
  if (!more_to_come) playLabel_->SetText(App::T(finished ? "resetBook" : last == 0 ? "playBook" : "continueBook"));
  newContentMark_->SetActive(more_to_come);
  // Appears from episode 2 on, as the progress bar on the shelves does.
  SetActive(resetButton_, App::Game()->PlayingEpisodeGet(currentBook_->key) > 1);
}

void BookPreviewCanvasUI::UpdateStatusReset() {
  Log::Info(" ---------- UPDATE BOOK PREVIEW STATUS");
  // The rows were built for the progress before the reset, so they go before the status is read
  // again.
  ClearCacheAndInstances();
  UpdateStatus();
  // The restart may not lead into an episode, and the list must not stay empty then.
  if (currentBook_ == nullptr || !Object()->ActiveInHierarchy()) return;
  // `PrepareOpen` hides the button for a completed book, and the reset may have changed that
  // answer.
  playButton_->SetActive(!App::Library()->IsBookCompleted(currentBook_->key));
  InitEpisodes();
}

// The handler covers the whole body, so an exception from the closet query is logged here and does
// not stop the opening or the slide that called this. The marks then keep their last state.
void BookPreviewCanvasUI::UpdateNewMarkItems() try {
  Log::Info("<color=white>Closet</color> - Update New Items Mark?");
  const bool has_new = Closet::HasNewItems() > 0;
  closetNewMark_->SetActive(has_new);
  // A call can come while an earlier pop is still running or waiting out its delay; that one is
  // stopped before the next starts from 0.
  KillTweens(closetNewMark_);
  if (has_new) ScaleTo(closetNewMark_, 1.0f, 0.3s).From(0.0f).WithDelay(0.25s).WithEase(Ease::InOutExpo);
  // The closet and cast buttons show only for a book that has been played.
  ShowGroup({closetButton_, charactersButton_}, App::Game()->PlayedBook(App::Book()));
} catch (const std::exception& error) {
  Log::Warning("Exception setting New Mark: {}", error.what());
}

void BookPreviewCanvasUI::OnOpenCloset() {
  // The closet is opened for the app's book. If the preview stands on another one, this call only
  // brings the preview into line and opens nothing.
  if (currentBook_ != nullptr && currentBook_->key != App::Book()) {
    Log::Error("Wrong set book to open Closet: {} != {}", currentBook_->key, App::Book());
    return PrepareOpen(App::Book());
  }
  ShowGroup({homeBackground_, questsPage_, charactersPage_, storePage_, avatarRoot_}, false);
  TransitionFX::Start(1);
  ShowGroup(hideOnDisplayPage_, false);
  // A half-built list is dropped with its rows, so that no build is running while the closet is
  // up.
  if (isCaching_) {
    Log::Info("FIX - Stop Caching before opening Closet");
    ClearCacheAndInstances();
  }
  // The first callback runs once the closet has loaded, the second on the way back, with the
  // closet's object to destroy.
  ClosetManager::Show(App::Book(), Owned(this, [this] { OnClosetLoaded(); }),
                      Owned(this, [this](const Ref<SceneObject>& closet) { OnClosetReturn(closet); }), true);
}

// `Close` leaves its delayed `Hide` pending, which the way back has to reckon with.
void BookPreviewCanvasUI::OnClosetLoaded() {
  TransitionFX::Stop();
  Close();
  ToggleUIVisibility(false);
}

void BookPreviewCanvasUI::OnClosetReturn(const Ref<SceneObject>& closet) {
  TransitionFX::Stop();
  // The player can return within the 0.3 s that `Close` waits, and the pending `Hide` would then
  // switch off the preview just reopened. As that call no longer clears the flags, it is done
  // here, before `Open` tests them.
  hiding_.Stop();
  opening_ = closing_ = false;
  ToggleUIVisibility(true);
  // Brings back the pages that `Close` had slid off the screen.
  AnimateAndUpdateUI();
  Open(App::Book());
  homeBackground_->SetActive(true);
  Destroy(closet);
}

// The season page is not switched off, only covered by the cast page. The bottom bar and the top
// background go off here and come back through the "season" key, which is also what `Close` uses
// to leave this page.
void BookPreviewCanvasUI::OnOpenCharacters() {
  ShowGroup({questsPage_, storePage_, bottomUI_, topBackground_}, false);
  ShowGroup({avatarRoot_, charactersPage_}, true);
  ShowGroup(hideOnDisplayPage_, false);
}

void BookPreviewCanvasUI::ToggleUIVisibility(bool enabled) {
  ShowGroup({libraryRoot_, footer_->Object(), topUIRoot_}, enabled);
}

void BookPreviewCanvasUI::ShowShareReward() {
  // Asked again at the tap, since the button may have been shown a while ago, and once more when
  // the popup calls back, so that the button disappears if the reward is no longer on offer.
  if (!App::Game()->canShowSharedAppReward()) return;
  AudioManager::Play("Ui_Tap_Basic");
  PopupShare::Show(Owned(this, [this] { shareButton_->SetActive(App::Game()->canShowSharedAppReward()); }));
}

}  // namespace tidemates
