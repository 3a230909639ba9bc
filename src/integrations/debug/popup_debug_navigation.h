// The QA menu: jumps into any episode, fires test ads, resets what a tester wants to see again and opens test screens.
#pragma once

#include <string>
#include <vector>

#include "core/popups/popup.h"
#include "online/downloads/download_manager.h"

namespace tidemates {

class Dropdown;
class TextField;
class Toggle;

class PopupDebugNavigation : public Popup, public DownloadManager::IDownload {
 public:
  static void Describe(Schema<PopupDebugNavigation>& schema);

  static void Show(Action on_hide = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close"}; }

  // Also makes the chosen book the current one.
  void OnChangeBook();
  // Downloads the chosen book and plays the chosen episode in QA mode. The book's progress is set to that episode.
  void TestEpisode();
  // Closes the menu, then runs "creation", "closet", "clearautosave" or "forcedailyreward".
  void OnTestPopup(const std::string& name);

  void ShowMediationDebugger();
  void ShowInterstitial();
  void ShowRewarded();
  void ResetAssetsBundleCache();
  void ResetProgress();
  void OnResetPurchases();
  void DeletePlayerScreenshots() {}  // The game keeps none.
  void AddAchievementStep();
  void TestPopup();
  void SendTestPushNotification();

  std::string DownloadDescription() const override { return "Debug"; }
  void OnFinishDownload(DownloadManager::Error error) override;
  Routine WaitForUserConsentForDownload(int /*kb*/) override { co_return; }
  bool IsPackageNeededNow(const std::string& package_name) override;

 private:
  void OnStarted() override;

  void FillBooks();
  void SetUpOptions();
  void RememberChoice() const;
  // Shows the hidden objects again and opens a new menu. It outlives this one.
  Action ReopenDebug() const;

  // In lower case.
  static inline std::string s_bookKey, s_episodeKey;

  Ref<Dropdown> BookDrop_, EpisodeDrop_, AchievementDrop_, importer_;
  Ref<TextField> popupsInputField_;
  Ref<Toggle> bypassEpisodeToggle_;
  std::vector<std::string> hideList_;  // Scene objects that are hidden during character creation.
  std::vector<Ref<SceneObject>> cacheHideList_;
  Action onHide_;
};

}  // namespace tidemates
