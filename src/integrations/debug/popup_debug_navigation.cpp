/*
 * Runs the QA menu as a popup whose dropdowns pick the book and episode that its actions work on.
 * Picking a book makes it the app's current book at once, so closing the menu or starting a test
 * popup first switches back to the book of a running story. Playing an episode goes through the
 * download manager, which calls back into `OnFinishDownload` to set up the story and open its
 * scene. The last choice is held in static strings and selected again when a new menu opens.
 */
#include "integrations/debug/popup_debug_navigation.h"

#include "characters/creation/character_creation_manager.h"
#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/popups/popup_question.h"
#include "core/screens/screen_loader.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "economy/ads/ads_manager.h"
#include "economy/daily/daily_prizes.h"
#include "economy/gifts/popup_seasonal_gift.h"
#include "economy/quests/quest.h"
#include "economy/quests/quest_keys.h"
#include "engine/assets/bundle_cache.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "engine/scene/scenes.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "home/catalogue/library_data.h"
#include "home/library/runner_library.h"
#include "integrations/notifications/popup_test_notifications.h"
#include "story/player/narrative_canvas.h"
#include "story/popups/restart_steps.h"

namespace tidemates {
namespace {

// `on_close` runs after the message; callers use it to reopen the menu or to exit the game.
void Tell(const std::string& message, Action on_close = {}) {
  PopupInfo::ShowLiteral("DEBUG", message, std::move(on_close));
}

// The first option when none matches.
void SelectByText(Dropdown& list, std::string_view text) {
  const auto& options = list.Options();
  // Case is ignored because the remembered keys are in lower case: "episode 03" has to find the
  // option "Episode 03".
  const auto match = std::ranges::find_if(options, [&](const auto& option) { return EqualsIgnoreCase(option, text); });
  // Set without notifying, so the list's change handler does not run from here; `FillBooks` calls
  // `OnChangeBook` itself.
  list.SetValueWithoutNotify(match == options.end() ? 0 : static_cast<int>(match - options.begin()));
}

// A story that goes on behind the menu must not write its progress into the book that was only looked at.
void ReturnToRunningBook() {
  if (NarrativeCanvas::GetInstance()) App::SetBook(NarrativeCanvas::sharedParams.bookKey);
}

void DeleteProgressAndQuit() {
  RestartSteps::ClearEpisodeCounts();
  Core::Util::DeleteLocalData();
  Platform::Current().RequestQuit();
}

void ResetPurchases() {
  // The book is read when the question is answered. It is the one picked in the menu, because
  // `OnChangeBook` has made it current.
  for (const char* field : {"closet", "closet_unlocks", "purchased_options"})
    App::Game()->ResetField(field, App::Book());
}

}  // namespace

REGISTER_COMPONENT(PopupDebugNavigation);

void PopupDebugNavigation::Describe(Schema<PopupDebugNavigation>& schema) {
  using Self = PopupDebugNavigation;
  schema.Base<Popup>();
  schema.Field("BookDrop", &Self::BookDrop_).Required();
  schema.Field("EpisodeDrop", &Self::EpisodeDrop_).Required();
  schema.Field("AchievementDrop", &Self::AchievementDrop_).Required();
  schema.Field("_importer", &Self::importer_).Required();
  schema.Field("_popupsInputField", &Self::popupsInputField_).Required();
  schema.Field("bypassEpisodeToggle", &Self::bypassEpisodeToggle_).Required();
  schema.Field("hideList", &Self::hideList_);
  schema.Method("OnChangeBook", &Self::OnChangeBook);
  schema.Method("TestEpisode", &Self::TestEpisode);
  schema.Method("OnTestPopup", &Self::OnTestPopup);
  schema.Method("ShowMediationDebugger", &Self::ShowMediationDebugger);
  schema.Method("ShowInterstitial", &Self::ShowInterstitial);
  schema.Method("ShowRewarded", &Self::ShowRewarded);
  schema.Method("ResetAssetsBundleCache", &Self::ResetAssetsBundleCache);
  schema.Method("ResetProgress", &Self::ResetProgress);
  schema.Method("OnResetPurchases", &Self::OnResetPurchases);
  schema.Method("DeletePlayerScreenshots", &Self::DeletePlayerScreenshots);
  schema.Method("AddAchievementStep", &Self::AddAchievementStep);
  schema.Method("TestPopup", &Self::TestPopup);
  schema.Method("SendTestPushNotification", &Self::SendTestPushNotification);
}

void PopupDebugNavigation::Show(Action on_hide) {
  const auto popup = PopupManager::Create<PopupDebugNavigation>("PopupDebugNavigation");
  // If the popup cannot be created, nothing is shown and `on_hide` is dropped without being
  // called.
  if (!popup) return;
  popup->onHide_ = std::move(on_hide);
  PopupManager::Instance()->Show(popup);
}

void PopupDebugNavigation::OnStarted() {
  // References are collected once by name, and names that are not found are skipped. Character
  // creation hides these objects, and `ReopenDebug` shows them again.
  for (const std::string& name : hideList_) {
    if (const auto found = Scenes::Find(name)) cacheHideList_.push_back(found);
  }
  FillBooks();
  SetUpOptions();
}

void PopupDebugNavigation::FillBooks() {
  std::vector<std::string> books = BookDrop_->Options();
  // The dropdown comes with book keys as its options; those the library does not know are removed
  // before one can be chosen.
  std::erase_if(books, [](const std::string& key) { return App::Library()->GetBook(key) == nullptr; });
  BookDrop_->SetOptions(std::move(books));
  SelectByText(*BookDrop_, App::Book());
  // This rebuilds the episode list and resets it to the first entry, so the remembered episode can
  // only be selected afterwards. If the book lacks that episode, the first entry stays.
  OnChangeBook();
  SelectByText(*EpisodeDrop_, s_episodeKey);
}

void PopupDebugNavigation::SetUpOptions() {
  std::vector<std::string> quest_events;
  for (const QuestCategory category : EnumValues<QuestCategory>()) {
    // The option texts are the enum names themselves, because `AddAchievementStep` passes the
    // chosen text on as the event. `none` is not an event to count.
    if (category != QuestCategory::none) quest_events.push_back(EnumName(category));
  }
  AchievementDrop_->SetOptions(std::move(quest_events));

  if (Game::Deployment.NarrativeImporterDisabled()) {
    // Shows 0 and locks the list without touching the stored preference.
    importer_->SetValue(0);
    importer_->SetInteractable(false);
  } else {
    Log::Info("NarrativeImporter ENABLED!");
    Log::Info("Deployment:{}", Game::Deployment.BUNDLES_JSON_FILE());
    importer_->SetValue(Prefs::GetInt(Constants::PREFS_NARRATIVE_IMPORTER));
  }
  // Subscribed after the value has been set, so filling in the list cannot write the preference.
  importer_->onValueChanged.Subscribe(this,
                                      [](int index) { Prefs::SetInt(Constants::PREFS_NARRATIVE_IMPORTER, index); });

  // Stored as 1 or 0; any other number reads as off.
  bypassEpisodeToggle_->SetIsOn(Prefs::GetInt(Constants::BYPASS_EPISODE_DEPENDENCY_STATUS) == 1);
  bypassEpisodeToggle_->onValueChanged.Subscribe(
      this, [](bool on) { Prefs::SetInt(Constants::BYPASS_EPISODE_DEPENDENCY_STATUS, on ? 1 : 0); });
}

void PopupDebugNavigation::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) != "close") return;
  importer_->onValueChanged.Unsubscribe(this);
  // Looking through the books has changed the current one, so this must come before the popup is
  // left.
  ReturnToRunningBook();
  Done(onHide_);
}

void PopupDebugNavigation::OnChangeBook() {
  const std::string key = ToLower(BookDrop_->ChosenText());
  const auto* book = App::Library()->GetBook(key);
  // Returning here leaves both the episode list and the current book as they were.
  if (book == nullptr) return Tell("Book " + key + " not found");

  Log::Info("Book {}, Released Episodes {}", key, book->GetEpisodesReleased());
  std::vector<std::string> episodes;
  // With 3 released episodes the list is "Episode 01", "Episode 02", "Episode 03" and "TEST"; with
  // none it is "TEST" alone.
  for (int episode = 1; episode <= book->GetEpisodesReleased(); ++episode)
    episodes.push_back(fmt::format("Episode {:02}", episode));
  episodes.push_back("TEST");
  EpisodeDrop_->SetOptions(std::move(episodes));
  EpisodeDrop_->SetValueWithoutNotify(0);
  App::SetBook(key);
}

// The strings are static, so the choice survives the destruction of this popup.
void PopupDebugNavigation::RememberChoice() const {
  s_bookKey = ToLower(BookDrop_->ChosenText());
  s_episodeKey = ToLower(EpisodeDrop_->ChosenText());
}

Action PopupDebugNavigation::ReopenDebug() const {
  // Captures a copy of the list and not `this`, since this menu is closed by the time the action
  // runs.
  return [hidden = cacheHideList_] {
    for (const auto& object : hidden) SetActive(object, true);
    Show();
  };
}

void PopupDebugNavigation::TestEpisode() {
  if (const auto downloads = DownloadManager::Instance()) {
    // The menu stays open and passes itself as the listener; the episode starts in
    // `OnFinishDownload`.
    downloads->Open(this, /*use_local_cached=*/true);
    return;
  }
  Done();
  Tell("Unable to find DownloadManager...", ReopenDebug());
}

bool PopupDebugNavigation::IsPackageNeededNow(const std::string& package_name) {
  // Besides the base packages, the current book's own are needed: for the key "Abc", every package
  // whose lower-case name starts with "game/abc". This relies on `OnChangeBook` having set the
  // book.
  return DownloadManager::IsBasePackage(package_name) ||
         ToLower(package_name).starts_with("game/" + ToLower(App::Book()));
}

void PopupDebugNavigation::OnFinishDownload(DownloadManager::Error) {
  RememberChoice();
  const auto* book = App::Library()->GetBook(s_bookKey);
  if (book == nullptr) return Tell("Book " + s_bookKey + " not found");
  // "episode 07" gives 7. "test" holds no number and gives 0.
  const int episode = ParseInt(WithoutPrefix(s_episodeKey, "episode ")).value_or(0);

  // `SetPlayingEpisode` takes no book, so the chosen one is made current first.
  // `ReturnToRunningBook` is left out here because the chosen book is the one to be played.
  App::SetBook(book->key);
  App::Game()->SetPlayingEpisode(episode);
  NarrativeCanvas::sharedParams.SetupFromBookEpisode(book->GetID(), episode);
  NarrativeCanvas::sharedParams.SetQA_Mode();
  ScreenLoader::Open(book->GetBookScene(), /*manual_fade_out=*/true);
  Done(onHide_);
}

void PopupDebugNavigation::OnTestPopup(const std::string& name) {
  // The tests start from the running story's book; "creation" switches to the chosen one itself. A
  // name that matches no branch just closes the menu.
  ReturnToRunningBook();
  Done();
  RememberChoice();
  Log::Info("Changed Episode to BOOK-{} EP-{}", s_bookKey, s_episodeKey);

  const std::string test = ToLower(name);
  if (test == "creation") {
    for (const auto& object : cacheHideList_) SetActive(object, false);
    // Runs when character creation ends: first the running book comes back, then the hidden
    // objects and a new menu. The reopening action is built now, while this menu's list is still
    // at hand.
    const auto on_return = [reopen = ReopenDebug()](const Ref<SceneObject>&) {
      ReturnToRunningBook();
      reopen();
    };
    App::SetBook(s_bookKey);  // The picks are stored in the current book.
    CharacterCreationManager::Show(s_bookKey, {}, on_return, /*skip_name_config=*/false);
  } else if (test == "closet") {
    // Needs the library to be on screen; otherwise nothing opens.
    if (const auto library = RunnerLibrary::GetInstance()) library->OnGameEvent("openCloset", s_bookKey);
  } else if (test == "clearautosave") {
    App::Game()->DeleteAutosaves();
    Tell("Autosaved Deleted", ReopenDebug());
  } else if (test == "forcedailyreward") {
    App::DailyPrizes()->DebugReset();
    // Closing the message exits the game.
    Tell("Restart requied", App::ExitGame);
  }
}

void PopupDebugNavigation::ShowMediationDebugger() {
  Log::Info("--- RunnerLaunch ShowMediationDebugger");
  if (const auto ads = App::Ads()) ads->ShowMediationDebugger();
}

void PopupDebugNavigation::ShowInterstitial() {
  Log::Info("--- RunnerLaunch ShowInterstitial");
  App::Ads()->ShowInterstitial(Constants::AD_PLACEMENT_DEBUG);
}

void PopupDebugNavigation::ShowRewarded() {
  Log::Info("--- RunnerLaunch ShowRewarded");
  App::Ads()->ShowRewarded(Constants::AD_PLACEMENT_DEBUG);
}

void PopupDebugNavigation::ResetAssetsBundleCache() {
  Log::Info("Caching Path: {}", BundleCache::Folder().string());
  Log::Info("Default Caching Path: {}", BundleCache::Folder().string());
  BundleCache::Clear();
  // The game exits once the message is closed, so the next start begins with an empty bundle
  // cache.
  Tell("Assets Bundles Cache Clear", App::ExitGame);
}

void PopupDebugNavigation::ResetProgress() {
  // The confirmed action is a free function that holds nothing of this menu, so it does not matter
  // whether the menu is still there when the answer comes.
  PopupQuestion::ShowDebug("Delete Progress", "Do you want to delete your progress (the app will be shut down)?",
                           DeleteProgressAndQuit);
}

void PopupDebugNavigation::OnResetPurchases() {
  PopupQuestion::ShowDebug("Reset Purchases", "Do you want to reset closet and narrative purchases?", ResetPurchases);
}

void PopupDebugNavigation::AddAchievementStep() { App::GetQuests()->OnEventAdd(AchievementDrop_->ChosenText(), 1); }

void PopupDebugNavigation::TestPopup() {
  if (popupsInputField_->Text().empty()) Log::Error("You have to enter a popup name");
  PopupSeasonalGift::ShowDebug(popupsInputField_->Text());
}

void PopupDebugNavigation::SendTestPushNotification() { PopupTestNotifications::Show(); }

}  // namespace tidemates
