/*
 * Runs the home screen: it builds shelves, banners and the resume card, and passes clicks on to
 * the season preview. OnCreated hides the preview behind a white panel; OnStarted then starts the
 * reload, the entry animation and the popups. CR_Reload needs the catalogue and, lacking it,
 * starts its download instead of building anything. Clicks on tabs, books and banners meet in
 * OnClick; if no preview comes of them, the tab and the floating buttons return to the shelves.
 * `reopenBook_` carries a book from one screen to the next visit of the home.
 */
#include "home/library/runner_library.h"
#include "engine/base/strings.h"

#include "characters/cast/scene_skin_manager.h"
#include "characters/closet/closet_manager.h"
#include "characters/creation/character_creation_manager.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/hub/popup_hub.h"
#include "core/popups/popup_exit_game.h"
#include "core/popups/popup_manager.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "core/util/routine_extensions.h"
#include "core/util/util.h"
#include "economy/quests/quest.h"
#include "economy/store/popup_store.h"
#include "engine/anim/tween.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_groups.h"
#include "home/episodes/episode_service_provider.h"
#include "home/library/library_footer_ui.h"
#include "home/library/mobile_panel.h"
#include "home/library/shelves.h"
#include "home/preview/book_preview_canvas_ui.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "online/banners/banners.h"
#include "online/banners/banners_ui.h"

namespace tidemates {
namespace {

constexpr char kReloadRoutine[] = "CR_Reload";

// When the current book is unknown, the user's last one is made current and tried once. Null, also
// after an exception, makes CR_Reload hide the resume card.
const LibraryData::Book* FindLastPlayedBook() try {
  if (const auto* book = App::Library()->GetBook(App::Book())) return book;
  Log::Warning("Invalid Playing Book");
  App::SetBook(RunnerLibrary::GetLastPlayedBook());
  return App::Library()->GetBook(App::Book());
} catch (const std::exception& error) {
  Log::Warning("Error getting last played book:{}", error.what());
  return nullptr;
}

// A banner names its season as a book of the first edition. Book numbers are unique across editions.
std::string BookOfBanner(const std::string& code) {
  // If the number after the prefix is 12 and the library lacks that key, the key of book 12 is
  // returned. A key the library knows, or a code without a number, comes back unchanged.
  const std::optional<int> number = ParseInt(WithoutPrefix(code, Constants::SEASON_TEMPLATE));
  const LibraryData::Book* book =
      number && !App::Library()->GetBook(code) ? App::Library()->GetBookByID(*number) : nullptr;
  return book != nullptr ? book->key : code;
}

}  // namespace

REGISTER_COMPONENT(RunnerLibrary);

void RunnerLibrary::Describe(Schema<RunnerLibrary>& schema) {
  schema.Base<Runner>();
  schema.Field("resumeCover", &RunnerLibrary::resume_, &ResumeCard::cover).Required();
  schema.Field("resumeLogo", &RunnerLibrary::resume_, &ResumeCard::logo).Required();
  schema.Field("resumeBlurb", &RunnerLibrary::resume_, &ResumeCard::blurb).Required();
  schema.Field("resumeTitle", &RunnerLibrary::resume_, &ResumeCard::title).Required();
  schema.Field("resumeTags", &RunnerLibrary::resume_, &ResumeCard::tags).Required();
  schema.Field("resumeButton", &RunnerLibrary::resume_, &ResumeCard::button).Required();
  schema.Field("shelvesLayout", &RunnerLibrary::shelvesLayout_).Required();
  schema.Field("groupTemplate", &RunnerLibrary::groupTemplate_).Required();
  schema.Field("bannerArea", &RunnerLibrary::bannerArea_).Required();
  schema.Field("bannerGrid", &RunnerLibrary::bannerGrid_).Required();
  schema.Field("bannerTemplate", &RunnerLibrary::bannerTemplate_).Required();
  schema.Field("preview", &RunnerLibrary::preview_).Required();
  schema.Field("whitePanel", &RunnerLibrary::whitePanel_).Required();
  schema.Field("footerUI", &RunnerLibrary::footerUI_).Required();
  schema.Field("mobilePanel", &RunnerLibrary::mobilePanel_).Required();
  schema.Field("avatarRoot", &RunnerLibrary::avatarRoot_);
  schema.Field("floatingButtons", &RunnerLibrary::floatingButtons_);
  schema.Method("ShowHUB", &RunnerLibrary::ShowHUB);
}

Ref<RunnerLibrary> RunnerLibrary::GetInstance() { return App::TryGetRunner<RunnerLibrary>(); }

void RunnerLibrary::Open(int book_id) {
  const LibraryData::Book* book = App::Library() ? App::Library()->GetBookByID(book_id) : nullptr;
  // Of 8 released episodes, a player at 7 gets the preview again and one at 8 just the shelves. An
  // unknown number also leads to the shelves.
  const bool more_to_play = book && !book->key.empty() && App::Game()->PlayingEpisodeGet(book->key) < book->episodes;
  OpenNoAds(more_to_play ? book->key : "", false);
}

void RunnerLibrary::OpenNoAds(const std::string& book_key, bool manual_fade_out) {
  // Set before the screen changes, since ReopenPreview reads it on the new one. An empty key opens
  // no preview.
  reopenBook_ = book_key;
  ScreenLoader::Open(Constants::SCENE_LIBRARY, manual_fade_out);
}

int RunnerLibrary::GetBookLastPlayedEpisode(const std::string& book_key) {
  return EpisodeServiceProvider::GetBookLastPlayedEpisode(book_key);
}

bool RunnerLibrary::HasBookPlayerConfig(const std::string& book_key) {
  return EpisodeServiceProvider::HasBookPlayerConfig(book_key);
}

bool RunnerLibrary::IsBookFinished(const std::string& book_key) {
  const LibraryData::Book* book = App::Library()->GetBook(book_key);
  // The counter has to pass the last episode: of 10 in total, 10 is not finished and 11 is. It is
  // measured by `episodesTotal`, not by the released `episodes`, so a season still being released
  // does not count as finished.
  return book != nullptr && GetBookLastPlayedEpisode(book_key) > book->episodesTotal;
}

std::string RunnerLibrary::GetLastPlayedBook() { return App::Game()->User().CurrentBook(); }

void RunnerLibrary::DeleteChilds(const Ref<SceneObject>& parent) {
  if (parent) DestroyChildren(parent);
}

void RunnerLibrary::OnCreated() {
  // The library may not exist yet at this point, hence the test.
  if (App::Library()) App::Library()->ResetBooksCache();
  Time::SetTargetFrameRate(60);
  SetActive(preview_, false);
  // Covers the shelves until AnimateEntry fades it out.
  whitePanel_->SetColor(Color::White());
  preview_->Hide();
  Runner::OnCreated();
  SetActive(avatarRoot_, false);
}

void RunnerLibrary::OnStarted() {
  SceneSkinManager::ResetTryPremiumOutfit();
  SceneSkinManager::Reset();
  preview_->ClearCache();
  // Only starts the routine: the shelves arrive over the next frames, while the rest of this
  // method goes on.
  Reload();
  ScreenLoader::FadeOut();
  AnimateEntry();
  if (App::HasInternet()) StartPopupsWhenTimeIsKnown();
  ReopenPreview();
  if (App::Game()->FTUE_Landmark() == static_cast<int>(FTUE_Steps::STEP_021_EPISODE_COMPLETED)) {
    Analytics::Send_FTUE(FTUE_Steps::STEP_022_HOME);
  }
  CheckNewVersion();
  AudioManager::PlayMusic("Play_Music_Home");
  // For the sake of loading the definitions.
  App::GetQuests()->GetGroupStatusList(QuestGroup::daily);
}

void RunnerLibrary::AnimateEntry() {
  TweenProperty(shelvesLayout_, &VerticalLayout::Spacing, &VerticalLayout::SetSpacing, 38.0f, 0.5s)
      .From(200.0f)
      .WithEase(Ease::OutCubic);
  FadeTo(whitePanel_, 0.0f, 0.5s);
}

void RunnerLibrary::ReopenPreview() {
  if (reopenBook_.empty()) return;
  HideFloatingButtons();
  // Emptying the key with the same step keeps the next plain visit to the home from opening this
  // book again.
  preview_->PrepareOpen(std::exchange(reopenBook_, {}));
  // Runs on the footer and waits until the preview has opened before it lights "season".
  footerUI_->StartRoutine(footerUI_->SelectAfterTransitionRoutine(footerUI_->GetFooterItem("season")));
}

// The Back key goes to the first that can use it. A moving or caching preview swallows it, then
// character creation and the closet may take it, and only with no popup showing does it ask about
// leaving the game.
void RunnerLibrary::Update() {
  if (!Input::KeyPressed(Key::Back)) return;
  if (preview_->Closing()) return Log::Info("Blocked BACK due to Preview Canvas Closing...");
  if (preview_->Opening()) return Log::Info("Blocked BACK due to Preview Canvas Opening...");
  if (preview_->IsCaching()) return Log::Info("Blocked BACK due to Preview Canvas Caching...");
  if (CharacterCreationManager::HandleEscape() || ClosetManager::HandleEscape()) return;
  if (!PopupManager::Instance()->IsShowingPopups()) PopupExitGame::Show();
}

bool RunnerLibrary::OnClick(const CoreEvent& info) {
  if (info.eventName == "clickFooter") {
    HideFloatingButtons();
    preview_->OnClickFooter(info.eventCode);
  } else if (info.eventName == "clickBook") {
    // Before the buttons are hidden, so an ignored tap changes nothing on the screen.
    if (preview_->Closing()) return true;
    HideFloatingButtons();
    // A book that must be fetched first lights "Season" once its preview opens, not while the home still shows.
    if (preview_->Open(info.eventCode) && preview_->Object()->ActiveSelf()) preview_->AnimateAndUpdateUI();
  } else if (info.eventName == "clickBanner") {
    HideFloatingButtons();
    preview_->Open(BookOfBanner(info.eventCode));
  } else {
    Log::Info("BOOK CLICK {}", DumpJson({{"eventName", info.eventName}, {"eventCode", info.eventCode}}));
  }
  // Asked after each kind of click: when nothing is opening, the home may have to take its tab and
  // buttons back.
  if (!preview_->Opening()) StayOnShelvesWithoutPreview();
  return true;
}

void RunnerLibrary::AbandonOpening() {
  // Must come first: while the preview counts as opening, Update blocks the Back key and the
  // footer ignores taps.
  preview_->SetOpening(false);
  StayOnShelvesWithoutPreview();
}

// A book that would not open leaves the shelves on the screen, so the footer and the floating buttons return to them.
void RunnerLibrary::StayOnShelvesWithoutPreview() {
  // A preview that is visible or on its way out still decides about the tab, so nothing is
  // touched.
  if (preview_->Object()->ActiveSelf() || preview_->Closing()) return;
  // DoTransition changes the tab at once and reports it to the runner's OnClick, which hides the
  // floating buttons and calls this method again. That inner call finds "home" and goes no deeper.
  if (footerUI_->CurrentSelected() == "season") footerUI_->DoTransition("home");
  if (footerUI_->CurrentSelected() == "home") ShowfloatingButtons();
}

bool RunnerLibrary::OnEvent(const CoreEvent& info) {
  // Quest progress goes to the phone alone; the badges are refreshed when a quest is claimed or an
  // update is asked for.
  if (info.eventName == "questProgress_daily") return mobilePanel_->UpdateItem(info);
  if (info.eventName == "showStore") {
    PopupStore::Show("main_menu_manual_browse");
  } else if (info.eventName == "questClaimed" || info.eventName == "updateBadges") {
    footerUI_->RefreshBadges(true);
  } else {
    Log::Info("LIBRARY > {}", info.ToString());
  }
  return true;
}

bool RunnerLibrary::IsStorePageOpen() const { return preview_->IsStorePageOpen(); }

void RunnerLibrary::ShowHUB() {
  AudioManager::Play("Ui_Tap_Basic");
  PopupHUB::Show();
}

void RunnerLibrary::Reload() {
  // CR_Reload spreads over several frames, so an earlier run may be halfway. Two at once would
  // both add shelves.
  StopRoutine(kReloadRoutine);
  StartRoutine(CR_Reload(), kReloadRoutine);
}

Routine RunnerLibrary::CR_Reload() {
  // Nothing more is built here. When the download succeeds, AdoptCatalogue opens this screen
  // again.
  if (App::Library()->GetFileInfo() == nullptr) co_return DownloadCatalogue();

  const Ref<SceneObject> shelves = groupTemplate_->Object()->Parent();
  for (const auto& shelf : shelves->GetComponentsInChildren<LibraryGroupUI>(Inactive::Include)) {
    // The template hangs among the shelves it is copied for, so it has to be spared.
    if (shelf != groupTemplate_) Destroy(shelf->Object());
  }
  SetActive(groupTemplate_, false);
  for (const LibraryData::BookGroup* group : App::Library()->GetSortedBooksGroups()) {
    const Ref<LibraryGroupUI> shelf = Instantiate(groupTemplate_, shelves);
    // The copy comes from a hidden template and is shown only after it has been filled.
    shelf->Setup(group->key);
    SetActive(shelf, true);
    // One shelf per frame spreads the work: with 6 groups, the banners and the resume card follow
    // six frames later.
    co_await NextFrame();
  }
  UpdateBanners();

  const LibraryData::Book* book = FindLastPlayedBook();
  SetActive(resume_.button, book != nullptr);
  if (book == nullptr) co_return;
  FillResumeCard(*book);
  UpdateNextBookPrompt(*book);
}

void RunnerLibrary::UpdateBanners() {
  UseWideCells(this, bannerGrid_);
  const Ref<SceneObject> strip = bannerTemplate_->Object()->Parent();
  // The old banners go, but the template stays, as the copies below are made from it.
  Core::Util::DeleteChilds(strip, bannerTemplate_->Object());
  SetActive(bannerTemplate_, false);
  for (const Banner& banner : Banners::GetActiveBanners()) {
    const Ref<BannersUI> view = Instantiate(bannerTemplate_, strip);
    // Init decides whether the banner can be seen; a view that it turns down stays in the strip,
    // hidden.
    SetActive(view, view->Init(banner));
  }
  // Called after the shelves are built, because a sibling added later would come behind the
  // banners.
  bannerArea_->SetAsLastSibling();
}

void RunnerLibrary::FillResumeCard(const LibraryData::Book& book) {
  resume_.cover->SetSprite(LibraryData::GetCover(book.key, 3));
  resume_.logo->SetSprite(LibraryData::GetCover(book.key, 0));
  resume_.blurb->SetText(App::Library()->GetEpisodeResume(book.key));
  resume_.title->SetText(book.GetName());
  resume_.tags->SetText(book.GetTags());
  // Each reload fills the same card, so the handler of the book shown before has to go.
  resume_.button->onClick.Clear();
  // The key is copied, so the handler does not depend on the book object.
  resume_.button->onClick.Subscribe(this, [this, key = book.key] {
    AudioManager::Play("Ui_Tap_Basic");
    // This tap does not pass through OnClick, so it hides the buttons itself, and only if the
    // preview accepts the book.
    if (preview_->Open(key)) HideFloatingButtons();
  });
}

}  // namespace tidemates
