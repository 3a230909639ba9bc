// The season preview that slides over the shelves: a book's cover, its episodes and its play button. It also switches
// between the home's other pages. It starts nothing itself: each request goes to `RunnerLibrary::OnGameEvent`.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

class Button;
class Dropdown;
class EndOfDayChestBanner;
class EpisodePreview;
class Image;
class Label;
class LibraryFooterUI;
class VerticalLayout;

class BookPreviewCanvasUI : public Component {
 public:
  // The key last prepared for opening; empty in a new home.
  static inline std::string book;

  static void Describe(Schema<BookPreviewCanvasUI>& schema);
  static void ShowGroup(const std::vector<Ref<SceneObject>>& items, bool mode);

  // Not `OnDestroyed`, which a panel that was never shown does not hear.
  ~BookPreviewCanvasUI() override { book.clear(); }

  // Downloads the book first if need be. False when refused: while opening or closing, or offline without the book.
  bool Open(std::string book_key);
  // Makes it the current book.
  void PrepareOpen(const std::string& book_key);
  // Fills and shows the panel, on the runner's event "openPreview".
  void OpenPreview(const std::string& book_key);
  // From the cast page it goes back to the season page instead.
  void Close();
  void OnFinishClose() { Hide(); }
  void Hide();

  // From `Open` until the rows stand.
  bool Opening() const { return opening_; }
  void SetOpening(bool opening) { opening_ = opening; }
  bool Closing() const { return closing_; }
  // While rows are being built.
  bool IsCaching() const { return isCaching_; }
  bool IsStorePageOpen() const { return storePage_->ActiveInHierarchy(); }
  bool IsCharacterPageOpen() const { return charactersPage_->ActiveInHierarchy(); }

  void QueryOpen(const std::string& book_key, const std::string& game_event);
  // A book event without a book, for a button.
  void OnEvent(const std::string& name);
  // A tab's key, or "openCharacters", "openCloset" or "resetBook".
  void OnClickFooter(const std::string& key);
  // Slides in the page "season", "inbox" or "store".
  void AnimateRoot(const std::string& item);
  void AnimateAndUpdateUI();

  void PlayButton();
  void UpdateStatus();
  void UpdateStatusReset();
  void UpdateNewMarkItems();
  void OnOpenCloset();
  void OnOpenCharacters();
  // Of the shelves, the footer and the header.
  void ToggleUIVisibility(bool enabled);
  void ShowShareReward();

  // The list of episodes and its volumes, which count from 0: episode_list.cpp.

  void ClearCache();
  void ClearCacheAndInstances();
  // Lets the drop-down and the cover follow the list.
  void CheckScroll();
  // -1 without volumes.
  int GetVolumeByPosition() const;
  // -1 for a volume that the player has not reached.
  int GetMaxVolumeAvailable(int volume) const;
  int CountPreviousEpisodes(int volume) const;
  // To the next episode to play if it lies in that volume, else to the volume's first.
  void MoveToVolume(int volume, Seconds time);

 private:
  // The rows stay while the same book is opened at the same progress.
  struct cacheEpisodes {
    std::string bookKey;
    int last = 0;
    // By episode, from 0 across the book.
    std::map<int, Ref<EpisodePreview>> list = {};
  };

  void OnCreated() override;
  int LastPlayed() const;
  void ShowPage(const Ref<SceneObject>& page);
  void OnResetClick();
  void OnClosetLoaded();
  void OnClosetReturn(const Ref<SceneObject>& closet);

  void InitEpisodes();
  void InitVolumesDropdown();
  float RowPitch() const;
  float TitlePitch() const;
  Routine CR_LoadEpisodes();
  Routine BuildRows(int last);
  void AddRow(const std::vector<std::string>& texts, int episode, int place_in_volume, int last);
  void DeleteRows();
  void OnFinishOpen();
  Routine SetupLibraryUI(int volume);
  bool CoverIsCurrent() const;
  Routine CoverChange();

  Ref<Image> cover_;
  Ref<Label> title_;
  Ref<Label> subtitle_;
  Ref<Label> playLabel_;
  Ref<SceneObject> newContentMark_;
  Ref<SceneObject> playButton_;
  Ref<Button> resetButton_;
  Ref<EpisodePreview> episodeTemplate_;
  Ref<SceneObject> volumeTemplate_;
  Ref<Dropdown> volumesDropdown_;
  Ref<SceneObject> closetNewMark_;
  Ref<SceneObject> closetButton_;
  Ref<SceneObject> charactersButton_;
  Ref<SceneObject> topBackground_;
  Ref<EndOfDayChestBanner> chestBanner_;
  Ref<SceneObject> shareButton_;
  Ref<LibraryFooterUI> footer_;
  Ref<SceneObject> libraryRoot_;
  Ref<SceneObject> questsPage_;
  Ref<SceneObject> charactersPage_;
  Ref<SceneObject> storePage_;
  Ref<SceneObject> seasonRoot_;
  Ref<SceneObject> iboxPageRoot_;
  Ref<SceneObject> charactersPageRoot_;
  Ref<SceneObject> storePageRoot_;
  // Its parent is the content that scrolls.
  Ref<VerticalLayout> episodesRoot_;
  Ref<SceneObject> topUIRoot_;
  Ref<SceneObject> avatarRoot_;
  Ref<SceneObject> bottomUI_;
  Ref<SceneObject> homeBackground_;
  // Hidden while the preview is fully open, and while a page other than the season's shows.
  std::vector<Ref<SceneObject>> hideOnDisplay_;
  std::vector<Ref<SceneObject>> hideOnDisplayPage_;

  const LibraryData::Book* currentBook_ = nullptr;
  bool opening_ = false;
  bool closing_ = false;
  bool isCaching_ = false;
  RoutineHandle hiding_;
  std::optional<cacheEpisodes> cacheEpisodesPreview_;

  // The scroll offset at which each volume ends.
  std::vector<float> volumePositions_;
  // The volume whose cover shows; -1 is the cover of one not reached yet.
  std::optional<int> coverID_;
  std::string coverBook_;
  RoutineHandle coverChange_;
  Tween moving_;
};

}  // namespace tidemates
