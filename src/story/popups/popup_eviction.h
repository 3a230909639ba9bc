// Ends an episode in which the player was evicted: they replay it, or leave for the home screen.
#pragma once

#include "core/popups/popup.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

class Label;

// The episodes and story variables that tell of an eviction and of a win.
struct EvictionDataModel {
  int episode = 0;
  std::string variable;
  int redEyeStep = -1;
};

struct WinnerDataModel {
  int episode = 0;
  std::string variable;
};

class PopupEviction : public Popup {
 public:
  static void Describe(Schema<PopupEviction>& schema);

  // Takes the object `player`, which holds the player's avatar, into the popup. `on_close` runs on leaving.
  static void Show(const Ref<SceneObject>& player, int current_episode, Action on_close = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close", "restartepisode"}; }
  void Close();
  void CloseNow() { Close(); }
  void OnRestartEpisode();
  // The same, once the player holds the tickets of a restart.
  void RestartEpisode();
  // The book's playing episode; null when the catalogue lacks it.
  const LibraryData::BookEpisode* GetResetVolumeEpisodeInfo() const;

 private:
  void Adopt(const Ref<SceneObject>& player);

  Ref<SceneObject> panel_;
  Ref<Label> infoTxt_;
  Action onClose_;
  const LibraryData::Book* book_ = nullptr;
};

}  // namespace tidemates
