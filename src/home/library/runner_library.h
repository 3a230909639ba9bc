// The runner of the home scene. It fills the shelves, shows the popups that greet the player, and turns what they do
// with a book into an episode, a download or a page of the season preview.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/app/runner.h"
#include "home/catalogue/character_card_table.h"
#include "home/catalogue/library_data.h"
#include "online/downloads/download_manager.h"

namespace tidemates {

class BannersUI;
class BookPreviewCanvasUI;
class Button;
class GridLayout;
class Image;
class Label;
class LibraryFooterUI;
class LibraryGroupUI;
class MobilePanel;
class VerticalLayout;

// The book event to send again once its book has been downloaded.
struct PendingDownloadInfo {
  std::string eventName;
  std::string eventParam;  // the book's key
  std::optional<std::string> eventData;
};

class RunnerLibrary : public Runner, public DownloadManager::IDownload {
 public:
  // The greeting popups have had their turn. The daily prize may still be open.
  static inline Event<> OnAllPopupsFinished;

  static void Describe(Schema<RunnerLibrary>& schema);

  // Empty outside the home scene.
  static Ref<RunnerLibrary> GetInstance();
  // Goes home, and on to the book's preview if it has released episodes left.
  static void Open(int book_id);
  // Goes home, and on to the book's preview.
  static void OpenNoAds(const std::string& book_key, bool manual_fade_out);

  // The next episode to play, or 0 for a book that was never started.
  static int GetBookLastPlayedEpisode(const std::string& book_key);
  static bool HasBookPlayerConfig(const std::string& book_key);
  static bool IsBookFinished(const std::string& book_key);
  static std::string GetLastPlayedBook();
  static void DeleteChilds(const Ref<SceneObject>& parent);

  bool OnClick(const CoreEvent& info) override;
  bool OnEvent(const CoreEvent& info) override;

  const Ref<LibraryFooterUI>& FooterUI() const { return footerUI_; }
  const Ref<MobilePanel>& Phone() const { return mobilePanel_; }
  void ShowfloatingButtons() { SetActive(floatingButtons_, true); }
  bool IsStorePageOpen() const;
  void ShowHUB();
  // Builds the shelves, the banners and the resume card.
  void Reload();

  // Once a book for each visit to the home.
  void CalculateCharacterCards(const std::string& book_key) { cards_.Calculate(Object(), book_key); }
  CharacterCardTable::Cards GetCharacterCards(const std::string& book_key) const { return cards_.Get(book_key); }

  // Book events and downloads: book_events.cpp.

  // "playNewBookGeneric", "continueBook" (with the episode as its data), "resetBook", "openPreview", "openCharacters",
  // "openCloset" or "openStore". One whose book is not on the device is sent again after the download.
  void OnGameEvent(std::string event_name, std::string book_key, std::optional<std::string> event_data = {});
  void OnPlayNewBook(const LibraryData::Book& book);
  static void Play(const std::string& book, int episode);
  void SetPendingDownloadNextEvent(std::optional<PendingDownloadInfo> info) { pending_ = std::move(info); }
  // Fetches the book of the pending event, with the network required meanwhile.
  void DownloadPendingBook();

  std::string DownloadDescription() const override { return downloadDescription_; }
  void OnFinishDownload(DownloadManager::Error error) override;
  Routine WaitForUserConsentForDownload(int kb) override;
  bool IsPackageNeededNow(const std::string& package_name) override;

  // Offers the update if the backend knows of one: home_popups.cpp.
  void CheckNewVersion();

 private:
  struct ResumeCard {
    Ref<Image> cover;
    Ref<Image> logo;
    Ref<Label> blurb;
    Ref<Label> title;
    Ref<Label> tags;
    Ref<Button> button;
  };

  void OnCreated() override;
  void OnStarted() override;
  void Update() override;

  void HideFloatingButtons() { SetActive(floatingButtons_, false); }
  void AnimateEntry();
  void ReopenPreview();
  void AbandonOpening();
  void StayOnShelvesWithoutPreview();
  Routine CR_Reload();
  void UpdateBanners();
  void FillResumeCard(const LibraryData::Book& book);

  bool HoldBackBookEvent(const LibraryData::Book& book, const PendingDownloadInfo& event);
  void RequestContent(const PendingDownloadInfo& event);
  void RunBookEvent(const PendingDownloadInfo& event, bool known_book);
  void DownloadCatalogue();
  void AdoptCatalogue();
  void ReportMissingDownloader();
  void ReportDownloadFailure(const std::string& text);

  void StartPopupsWhenTimeIsKnown();
  Routine StartPopupsCo();
  void ShowOffers();
  void ShowSpinWheel();
  void AddFloatingButton(std::string_view template_path);
  static void UpdateNextBookPrompt(const LibraryData::Book& last_played);
  Routine CR_QueryVersion();

  // The book whose preview the next home opens with.
  static inline std::string reopenBook_;

  ResumeCard resume_;
  Ref<VerticalLayout> shelvesLayout_;
  Ref<LibraryGroupUI> groupTemplate_;
  Ref<SceneObject> bannerArea_;
  Ref<GridLayout> bannerGrid_;
  Ref<BannersUI> bannerTemplate_;
  Ref<BookPreviewCanvasUI> preview_;
  Ref<Image> whitePanel_;
  Ref<LibraryFooterUI> footerUI_;
  Ref<MobilePanel> mobilePanel_;
  Ref<SceneObject> avatarRoot_;
  Ref<SceneObject> floatingButtons_;

  CharacterCardTable cards_;
  std::optional<PendingDownloadInfo> pending_;
  std::int64_t lastVersionCheck_ = 0;  // epoch seconds
  std::string downloadDescription_ = "Library";
};

}  // namespace tidemates
