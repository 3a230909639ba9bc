/*
 * Runs the settings popup with its two sound switches. Show copies the current settings into fx_
 * and music_ and draws them before the popup appears. Each toggle then flips its copy, writes it
 * to Game and redraws, while close and exit both save before they end the popup.
 */
#include "core/popups/popup_settings.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "engine/base/format.h"
#include "home/library/runner_library.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {

REGISTER_COMPONENT(PopupSettings);

void PopupSettings::Describe(Schema<PopupSettings>& schema) {
  schema.Base<Popup>();
  schema.Field("crossFx", &PopupSettings::crossFx_).Required();
  schema.Field("crossMusic", &PopupSettings::crossMusic_).Required();
}

void PopupSettings::Show(Action on_close) {
  const auto popup = PopupManager::Create<PopupSettings>("PopupSettings");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  popup->fx_ = Game::Fx();
  popup->music_ = Game::Music();
  popup->Redraw();
  PopupManager::Instance()->Show(popup);
}

void PopupSettings::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "fx") {
    ToggleFx();
  } else if (key == "music") {
    ToggleMusic();
  } else if (key == "close") {
    App::Game()->Save(false, true);
    Done(onClose_);
  } else if (key == "exit") {
    Analytics::Send_EpisodeExit();
    App::Game()->Save(false, true);
    // The library is opened before Done is called with the close action, so that action comes
    // after the request to leave.
    RunnerLibrary::OpenNoAds(App::Book(), true);
    Done(onClose_);
  } else {
    Log::Info("<Unhandled> OnPopupPanelButtonClick:\n{}", button_tag);
  }
}

void PopupSettings::ToggleFx() {
  fx_ = !fx_;
  Game::SetFx(fx_);
  Log::Info(Format("FX ON: {0}", fx_));
  // Tested after the flip, so the tap sounds when effects go on and not when they go off.
  if (fx_) AudioManager::Play("Ui_Tap_Basic");
  Redraw();
}

void PopupSettings::ToggleMusic() {
  music_ = !music_;
  Game::SetMusic(music_);
  Log::Info(Format("Music ON: {0}", music_));
  Redraw();
}

void PopupSettings::Redraw() {
  // A cross marks a switch that is off, hence the negation.
  crossFx_->SetActive(!fx_);
  crossMusic_->SetActive(!music_);
}

}  // namespace tidemates
