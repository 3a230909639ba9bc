// The offer of the next episode, at the end of one.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class CostButtonUI;
class EpisodePreview;

class PopupPreviewEpisode : public Popup {
 public:
  static constexpr std::string_view PopupId = "PopupPreviewEpisode";

  static void Describe(Schema<PopupPreviewEpisode>& schema);

  // `on_resume` runs when the player wants the episode and can afford it; entering it is the caller's. `on_hide` runs
  // however the popup closes, after `on_resume` and in the same frame.
  static void Show(const std::string& book_id, int next_episode_no, Action on_resume, Action on_hide);
  // Whether the current book has a released episode left to play.
  static bool CanShow();

  // Both throw for an unknown book, and when `CanShow` is false.
  void Initialize(const std::string& book_id, int next_episode_no);
  void DebugInitialize();

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"play", "exit", "close"}; }
  void Hide() { Done(std::exchange(onHide_, nullptr)); }
  void OnResumed();

 private:
  void OnEnabled() override;
  void OnDisabled() override;

  void Play();

  Ref<CostButtonUI> costButton_;
  Ref<EpisodePreview> episode_;
  int episodeNo_ = 0;
  Action onHide_;
  Action onResume_;
};

}  // namespace tidemates
