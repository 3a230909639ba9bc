/*
 * Lets the player start again from an episode, a volume or the whole book. A button tag leads to a
 * Confirm method, whose question leads on to a Restart method. For an episode or volume, that
 * method checks that the target can be played and that the tickets are there; OnRestartEpisode or
 * OnRestartVolume then spends them and resets the progress. The season restart takes no tickets.
 * What to restart is derived from the playing episode and the autosave, so each path reads its
 * episode before changing either.
 */
#include "story/popups/popup_narrative_reset.h"

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/popups/popup_manager.h"
#include "core/popups/popup_question.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/ui/button.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "home/episodes/episode_service_provider.h"
#include "home/library/runner_library.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"
#include "story/player/narrative_canvas.h"
#include "story/player/step_count.h"
#include "story/popups/restart_steps.h"
#include "story/stage/diary_room_controller.h"
#include "story/variables/narrative_vars.h"

namespace tidemates {
namespace {

int PlayingEpisode() { return App::Game()->PlayingEpisodeGet(App::Book()); }

// Reads the step count, points and playing episode as they stand, so it must run before these are
// reset. The option falls back to "0" when there is no story canvas.
void ReportMeterReset() {
  const Ref<NarrativeCanvas> story = NarrativeCanvas::GetInstance();
  const std::string episode = std::to_string(PlayingEpisode());
  const int points = App::Game()->GetEntertainmentPointsForEpisode(App::Book());
  Analytics::SendEntertainmentMeterUpdated(std::to_string(StoryStepCount()), episode, App::Book(), "0",
                                           story ? story->prevSelectedOption : "0", std::to_string(points), episode);
}

// The last step of the resets made on the Game: its Save stores what the callers changed before
// it.
void ClearRunningEpisodeAndSave() {
  RestartSteps::ClearEpisodeCounts();
  App::Game()->SetTVIsEnable(App::Book(), 0, "", "", "");
  App::Game()->Save();
  // A static flag outlives the story screen and would otherwise carry over into the replay.
  DiaryRoomController::isZoomInTriggerd = false;
}

void SendBookEvent(const std::string& event_name, const std::string& data = {}) {
  // Without a RunnerLibrary running, the event is dropped.
  if (const auto home = App::TryGetRunner<RunnerLibrary>()) home->OnGameEvent(event_name, App::Book(), data);
}

}  // namespace

REGISTER_COMPONENT(PopupNarrativeReset);

void PopupNarrativeReset::Describe(Schema<PopupNarrativeReset>& schema) {
  using Self = PopupNarrativeReset;
  schema.Base<Popup>();
  schema.Field("m_restartEpisodePrice", &Self::restartEpisodePrice_).Required();
  schema.Field("m_restartVolumePrice", &Self::restartVolumePrice_).Required();
  schema.Field("m_restartEpisode", &Self::restartEpisode_).Required();
  schema.Field("m_restartVolume", &Self::restartVolume_).Required();
  schema.Field("m_restartSeason", &Self::restartSeason_).Required();
  schema.Field("m_restartEpisodeLabel", &Self::restartEpisodeLabel_).Required();
  schema.Field("m_restartEpisodeTipLabel", &Self::restartEpisodeTipLabel_).Required();
  schema.Field("m_restartVolumeLabel", &Self::restartVolumeLabel_).Required();
  schema.Field("m_restartVolumeTipLabel", &Self::restartVolumeTipLabel_).Required();
  schema.Field("m_restartSeasonLabel", &Self::restartSeasonLabel_).Required();
  schema.Field("m_restartSeasonTipLabel", &Self::restartSeasonTipLabel_).Required();
  schema.Field("bookImage", &Self::bookImage_).Required();
  schema.Field("bookLogo", &Self::bookLogo_).Required();
  schema.Method("CloseNow", &Self::CloseNow);
}

void PopupNarrativeReset::Show(Action on_close) {
  const auto popup = PopupManager::Create<PopupNarrativeReset>("PopupNarrativeReset");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  popup->Initialize();
  PopupManager::Instance()->Show(popup);
}

void PopupNarrativeReset::SetButtonInteractable(const Ref<Button>& button, bool mode) {
  button->SetInteractable(mode);
  if (const auto shadow = button->GetComponentInChildren<Shadow>()) shadow->SetEnabled(mode);
}

void PopupNarrativeReset::Initialize() {
  // Both lookups below read book_, so it comes first.
  book_ = App::Library()->GetBook();
  const LibraryData::BookEpisode* last = GetResetVolumeEpisodeInfo();
  const int episode = GetResetEpisodeID();
  // Without catalogue info, episode is 0 and last is null, so the episode and volume buttons are
  // disabled and the season one stays enabled.
  if (last == nullptr) Log::Error("ERROR: Not found EPISODE info for {} EP{}", App::Book(), PlayingEpisode());
  const int volume = last != nullptr ? last->volume->ID : 1;

  restartEpisodePrice_->SetText(Core::Util::NumberToString(Config::RestartEpisodeCost()));
  restartEpisodeTipLabel_->SetText(App::T("restartEpisodeTip"));
  restartEpisodeLabel_->SetText(fmt::format("{} {}", App::T("restartEpisode"), episode));
  restartVolumePrice_->SetText(Core::Util::NumberToString(Config::RestartVolumeCost()));
  restartVolumeTipLabel_->SetText(App::T("restartVolumeTip"));
  restartVolumeLabel_->SetText(App::T("restartVolume") + ' ' + Core::Util::NumberToRoman(volume));
  restartSeasonTipLabel_->SetText(App::T("restartBookTip"));
  restartSeasonLabel_->SetText(App::T("restartBook"));

  // Playing episode 2 makes last episode 1, so the volume cannot be restarted, though the episode
  // can if 2 is under way. From episode 3 on, last is at least 2 and both are enabled.
  SetButtonInteractable(restartEpisode_, episode > 1);
  SetButtonInteractable(restartVolume_, last != nullptr && last->ID > 1);
  SetButtonInteractable(restartSeason_, true);
  bookImage_->SetSprite(LibraryData::GetCover(App::Book(), 1));
  bookLogo_->SetSprite(LibraryData::GetCover(App::Book(), 0));
}

const LibraryData::BookEpisode* PopupNarrativeReset::GetResetVolumeEpisodeInfo() const {
  const int playing = PlayingEpisode();
  // Steps back one episode, because the playing episode may not have been started yet. If volume 2
  // begins at episode 11 and 11 is playing, this gives episode 10, so a volume restart goes to the
  // start of volume 1.
  return book_ != nullptr ? book_->GetEpisodeInfo(playing > 1 ? playing - 1 : playing) : nullptr;
}

int PopupNarrativeReset::GetResetEpisodeID() const {
  const LibraryData::BookEpisode* last = GetResetVolumeEpisodeInfo();
  if (last == nullptr) {
    Log::Error("Error GetResetEpisodeID. Book {}", App::Book());
    return 0;
  }
  // With episode 5 playing, last is 4: the answer is 5 if the runtime progress shows that 5 is
  // under way, otherwise 4.
  return NarrativeCanvas::RuntimeProgress_IsPlayingEpisode(App::Book(), last->ID + 1) ? last->ID + 1 : last->ID;
}

void PopupNarrativeReset::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "close") return CloseNow();
  if (key == "restartepisode") return ConfirmRestartEpisode();
  if (key == "restartvolume") return ConfirmRestartVolume();
  if (key == "restartseason") return ConfirmRestartSeason();
  Log::Info("<Unhandled> OnPopupPanelButtonClick: {}", button_tag);
}

void PopupNarrativeReset::ConfirmRestartEpisode() {
  PopupQuestion::Show("restartEpisode", "are_sure", Owned(this, [this] { RestartEpisode(); }));
}

void PopupNarrativeReset::ConfirmRestartVolume() {
  PopupQuestion::Show("restartVolume", "are_sure", Owned(this, [this] { RestartVolume(); }));
}

void PopupNarrativeReset::ConfirmRestartSeason() {
  const std::string title =
      fmt::format("{}\n<size=20>{}</size>", App::T("restartSeason"), book_ != nullptr ? book_->GetName() : "");
  // The title is already translated and built here, so it must not be looked up as a key, unlike
  // those of the two questions above.
  PopupQuestion::Show(title, App::T("are_sure"), Owned(this, [this] { RestartSeason(); }), {}, {}, {}, 0, {}, {},
                      /*translate_title_body=*/false);
}

void PopupNarrativeReset::RestartEpisode() {
  // The tickets go only for an episode that can be played again.
  if (EpisodeServiceProvider::RefuseUnplayable(App::Book(), GetResetEpisodeID())) return;
  RestartSteps::WithTickets(Config::RestartEpisodeCost(), "restart_episode_tickets",
                            Owned(this, [this] { OnRestartEpisode(); }));
}

void PopupNarrativeReset::RestartVolume() {
  const LibraryData::BookEpisode* last = GetResetVolumeEpisodeInfo();
  // Checks the volume's first episode, since the restart goes there. If last is null the check is
  // skipped, and OnRestartVolume returns before it spends tickets.
  if (last != nullptr && EpisodeServiceProvider::RefuseUnplayable(App::Book(), last->volume->firstEpisodeID)) return;
  RestartSteps::WithTickets(Config::RestartVolumeCost(), "restart_volume_tickets",
                            Owned(this, [this] { OnRestartVolume(); }));
}

void PopupNarrativeReset::OnRestartEpisode() {
  // With 5 playing and under way this gives 5; once the autosave was deleted it would give 4.
  const int episode = GetResetEpisodeID();  // It asks the autosave, which goes next.
  // 0 means no catalogue info; leaving here keeps tickets and autosaves untouched.
  if (episode == 0) return;
  const int cost = Config::RestartEpisodeCost();
  const Ref<Game> game = App::Game();
  Log::Info("Restart EPISODE #{}", episode);

  RestartSteps::DeleteAutosaves();
  game->TicketsAdd(-cost, fmt::format("{}_{}", Analytics::ITYPE_RESTARTEPISODE, episode));
  ReportMeterReset();
  game->PlayingEpisodeSet(App::Book(), episode);
  game->ResetEpisodeAffinityPoints(episode);
  ClearRunningEpisodeAndSave();
  AppsFlyerWrapper::Send_TicketSpent("restart_episode", episode, cost);
  Analytics::Send_RestartEpisode(cost);
  ContinueBook();
}

void PopupNarrativeReset::OnRestartVolume() {
  const int episode = GetResetEpisodeID();
  if (episode == 0) return;
  // A non-zero episode proves that the info is not null. The lookup depends on the playing
  // episode, so it is made before PlayingEpisodeSet moves that to the volume's start.
  const LibraryData::BookVolume& volume = *GetResetVolumeEpisodeInfo()->volume;
  const int cost = Config::RestartVolumeCost();
  const Ref<Game> game = App::Game();

  RestartSteps::DeleteAutosaves();
  Log::Info("Restart VOLUME #{}. Episode Set to {}", volume.ID, volume.firstEpisodeID);
  game->TicketsAdd(-cost, fmt::format("{}_{}", Analytics::ITYPE_RESTARTVOLUME, volume.ID));
  game->PlayingEpisodeSet(App::Book(), volume.firstEpisodeID);
  game->ResetVolumeAffinityPoints(episode, volume.firstEpisodeID);
  ClearRunningEpisodeAndSave();
  AppsFlyerWrapper::Send_TicketSpent("restart_volume", volume.ID, cost);
  Analytics::Send_RestartVolume(cost);
  ContinueBook();
}

void PopupNarrativeReset::ContinueBook() {
  OnReset.Raise();
  // The close action moves into the lambda, which reads PlayingEpisode when it runs and so sends
  // the number that the caller has just set. The book event goes out before on_close runs;
  // RestartSeason has the reverse order.
  Done([on_close = std::exchange(onClose_, nullptr)] {
    SendBookEvent("continueBook", std::to_string(PlayingEpisode()));
    if (on_close) on_close();
  });
}

void PopupNarrativeReset::RestartSeason() {
  // Read while the playing episode and autosave are intact; after the next steps it would no
  // longer tell how far the player got.
  const int episode = GetResetEpisodeID();
  const Ref<Game> game = App::Game();
  game->PlayingEpisodeSet(App::Book(), 1);
  game->PlayerNameSet(App::Book(), "");
  game->DeleteCloset();
  App::GetNarrativeVars()->ResetSeason();
  RestartSteps::DeleteAutosaves();
  game->ResetSeasonAffinityPoints(episode);
  ClearRunningEpisodeAndSave();
  // The narrative variables have a Save of their own, apart from the game's.
  App::GetNarrativeVars()->Save();

  OnReset.Raise();
  Analytics::Send_RestartSeason();
  Done([on_close = std::exchange(onClose_, nullptr)] {
    if (on_close) on_close();
    SendBookEvent("playNewBookGeneric");
  });
}

}  // namespace tidemates
