/*
 * Shows the end of an evicted player's episode and carries out the way on that they pick. Close
 * passes on onClose_ and goes to the home screen, while OnRestartEpisode resets the episode's
 * progress and tries to enter it again. Both delete the autosaves and save the game, so that the
 * ended run is not picked up again.
 */
#include "story/popups/popup_eviction.h"

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/ui/label.h"
#include "home/episodes/episode_service_provider.h"
#include "home/library/runner_library.h"
#include "integrations/analytics/analytics.h"
#include "story/popups/restart_steps.h"

namespace tidemates {
namespace {

void GoHome() { RunnerLibrary::OpenNoAds(App::Book(), true); }

}  // namespace

REGISTER_COMPONENT(PopupEviction);

void PopupEviction::Describe(Schema<PopupEviction>& schema) {
  schema.Base<Popup>();
  schema.Field("panel", &PopupEviction::panel_).Required();
  schema.Field("infoTxt", &PopupEviction::infoTxt_).Required();
  schema.Method("CloseNow", &PopupEviction::CloseNow);
  schema.Method("RestartEpisode", &PopupEviction::RestartEpisode);
}

void PopupEviction::Show(const Ref<SceneObject>& player, int current_episode, Action on_close) {
  const auto popup = PopupManager::Create<PopupEviction>("PopupEviction");
  // Without the popup there would be no button to leave by, so the player is sent home at once.
  if (!popup) return GoHome();
  popup->onClose_ = std::move(on_close);
  popup->book_ = App::Library()->GetBook();
  // A null player leaves the popup without an avatar and infoTxt_ with the text it already had.
  if (player) {
    popup->Adopt(player);
    popup->infoTxt_->SetText(Format(App::T("eviction_episode_reset"), current_episode));
  }
  PopupManager::Instance()->Show(popup);
}

void PopupEviction::Adopt(const Ref<SceneObject>& player) {
  // A running Animator could overwrite the position and scale set below.
  if (const auto animator = player->GetComponent<Animator>()) animator->SetEnabled(false);
  player->SetParent(panel_);
  player->SetAnchoredPosition({-216, 372});
  player->SetScale(0.4f);
  player->SetAsFirstSibling();
  player->SetActive(true);
}

void PopupEviction::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "close") {
    Close();
  } else if (key == "restartepisode") {
    OnRestartEpisode();
  } else {
    Log::Info("<Unhandled> OnPopupPanelButtonClick: {}", button_tag);
  }
}

void PopupEviction::Close() {
  RestartSteps::DeleteAutosaves();
  // The exchange empties onClose_, so a second Close passes on an empty action.
  Done(std::exchange(onClose_, nullptr));
  App::Game()->Save();
  GoHome();
}

const LibraryData::BookEpisode* PopupEviction::GetResetVolumeEpisodeInfo() const {
  // While episode 5 is playing this looks up 5 itself, whereas PopupNarrativeReset's method of the
  // same name looks up 4.
  return book_ != nullptr ? book_->GetEpisodeInfo(App::Game()->PlayingEpisodeGet(App::Book())) : nullptr;
}

void PopupEviction::OnRestartEpisode() {
  const Ref<Game> game = App::Game();
  const std::string book = App::Book();
  const LibraryData::BookEpisode* info = GetResetVolumeEpisodeInfo();
  // An episode missing from the catalogue is still replayed, by its playing number and with an
  // empty name in the report.
  const int episode = info != nullptr ? info->ID : game->PlayingEpisodeGet(book);
  Log::Info("Restart EPISODE #{}", episode);

  RestartSteps::DeleteAutosaves();
  game->PlayingEpisodeSet(book, episode);
  game->ResetEpisodeAffinityPoints(episode);
  RestartSteps::ClearEpisodeCounts();
  // Saved after the resets, so that they are stored together.
  game->Save();
  Analytics::SendEvictionPopupReplayAction(std::to_string(episode), info != nullptr ? info->name : "", book);

  // The book and episode are copied, so the action does not depend on the popup still existing.
  Done([book, episode] {
    // The story is over, so nothing is left on this screen for a player who declines the ticket.
    EpisodeServiceProvider::EpisodeService().TryEnterEpisode(book, episode, [](bool entered) {
      if (!entered) GoHome();
    });
  });
}

void PopupEviction::RestartEpisode() {
  RestartSteps::WithTickets(Config::RestartEpisodeCost(), "restart_episode_tickets",
                            Owned(this, [this] { OnRestartEpisode(); }));
}

}  // namespace tidemates
