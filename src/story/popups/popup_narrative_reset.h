// Takes the player back in the current book: to the start of the last episode or of its volume, for tickets, or for
// free to the very beginning, which also forgets their name, look and story variables.
#pragma once

#include "core/popups/popup.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

class Button;
class Image;
class Label;

class PopupNarrativeReset : public Popup {
 public:
  // After any restart has been applied.
  static inline Event<> OnReset;

  static void Describe(Schema<PopupNarrativeReset>& schema);
  static void Show(Action on_close = {});
  static void SetButtonInteractable(const Ref<Button>& button, bool mode);

  void Initialize();
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override {
    return {"close", "restartepisode", "restartvolume", "restartseason"};
  }
  void CloseNow() { Done(std::exchange(onClose_, nullptr)); }

  void ConfirmRestartEpisode();
  void ConfirmRestartVolume();
  void ConfirmRestartSeason();
  void RestartEpisode();
  void RestartVolume();
  void RestartSeason();

 private:
  // The episode finished last, or the first. Null when the catalogue lacks it.
  const LibraryData::BookEpisode* GetResetVolumeEpisodeInfo() const;
  // That episode, or the next one if it is under way; 0 when it is unknown.
  int GetResetEpisodeID() const;

  void OnRestartEpisode();
  void OnRestartVolume();
  void ContinueBook();

  Ref<Label> restartEpisodePrice_, restartVolumePrice_;
  Ref<Button> restartEpisode_, restartVolume_, restartSeason_;
  Ref<Label> restartEpisodeLabel_, restartEpisodeTipLabel_;
  Ref<Label> restartVolumeLabel_, restartVolumeTipLabel_;
  Ref<Label> restartSeasonLabel_, restartSeasonTipLabel_;
  Ref<Image> bookImage_, bookLogo_;
  Action onClose_;
  const LibraryData::Book* book_ = nullptr;
};

}  // namespace tidemates
