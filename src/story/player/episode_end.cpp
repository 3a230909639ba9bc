// The end of an episode: settling and saving it, clearing the stage, and what is offered next.
#include "core/app/app.h"
#include "core/app/constants.h"
#include "core/app/signals.h"
#include "core/popups/popup_manager.h"
#include "core/screens/screen_loader.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "economy/ads/ads_manager.h"
#include "economy/ads/end_episode_ad.h"
#include "economy/quests/quest.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/base/preferences.h"
#include "home/catalogue/library_data.h"
#include "home/episodes/episode_service_provider.h"
#include "home/episodes/popup_preview_episode.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "integrations/sharing/popup_rate_us.h"
#include "online/raffle/raffle_campaign_service.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/popups/popup_eviction.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

constexpr float kOffStage = 1000;
constexpr Seconds kAdvertPatience = 3s;

// Kept in the canvas's State, so the count outlives a single run of ShowInterstitialAdsAsync.
struct EndAdverts {
  int endEpisodeAdCounter = 0;
};

// The quest value is the highest episode counted so far, so a replay adds nothing: with 3 counted,
// episode 3 returns early and episode 4 goes on to CheckEpisodesQuest. No status at all reads as
// 0, which lets episode 1 count.
void CountEpisodeQuest(int episode) {
  const Ref<Quest> quests = App::GetQuests();
  const auto status = quests->GetCurrentStatus(QuestGroup::global, QuestCategory::episodes);
  const int counted = status ? status->value : 0;
  if (counted >= episode)
    return Log::Info("PlayingEpisode {} <= QuestMaxEpisode {}. Already Played...", episode, counted);
  Log::Info("PlayingEpisode {} > QuestMaxEpisode {}. Increasing Quest...", episode, counted);
  quests->CheckEpisodesQuest();
}

// "EVICTED" or "WINNER"; nothing when the story did not say.
std::optional<bool> ReadOutcome(NarrativeVarsRAM& variables, int episode, std::string_view outcome) {
  // Two digits each for book and episode: book 1, episode 12 and "WINNER" give $S0112_WINNER.
  const std::string name = fmt::format("$S{:02}{:02}_{}", NarrativeCanvas::sharedParams.bookID, episode, outcome);
  return variables.ExistValue(name) ? std::optional(variables.GetValue(name).AsBool()) : std::nullopt;
}

// Takes the number of the episode just played from the caller, because the increase moves
// PlayingEpisode on. A season counts as completed when that number equals the book's total, say 12
// of 12, and a partner is set.
void MoveProgressOn(int episode) {
  App::Game()->PlayingEpisodeBookIncrease();
  const auto book = App::Library()->GetBook(App::Book());
  const std::string partner = App::Game()->Partner(App::Book());
  if (book && episode == book->episodesTotal && !partner.empty()) Analytics::Send_SeasonCompleted(partner);
}

// True when the story evicted the player, whose progress then stays where it is.
bool SettleEpisode(NarrativeVarsRAM& variables) {
  const auto truth = [](bool value) { return Tessel::Value(value).AsString(); };
  // Declared outside the try, so an outcome read before something throws still reaches CR_Exit.
  // The catch lets the exit go on to save and leave the episode even when settling stops halfway.
  bool evicted = false;
  try {
    const int episode = App::Game()->PlayingEpisode();
    CountEpisodeQuest(episode);
    Analytics::Send_EpisodeCompleted();
    if (const auto outcome = ReadOutcome(variables, episode, "EVICTED")) {
      evicted = *outcome;
      Analytics::SendEliminatedStatus(std::to_string(episode), App::Book(), truth(evicted));
    }
    if (const auto won = ReadOutcome(variables, episode, "WINNER")) {
      Analytics::SendWinnerStatus(std::to_string(episode), App::Book(), truth(*won));
    }
    if (!evicted) MoveProgressOn(episode);
    const auto [season, next_episode] = App::GetEpisodeNameInt();
    NarrativeCanvas::OnEpisodeComplete.Raise(season, next_episode - 1);
  } catch (const std::exception& error) {
    Log::Warning("Error saving flow: {}", error.what());
  }
  return evicted;
}

// The animator or a running tween could go on writing the position that the new tween drives, so
// both are stopped first. The caller picks the axis through move and the side through the sign of
// target.
void SlideAway(const Ref<SceneObject>& object, auto move, float target, Seconds duration) {
  if (const auto animator = object->GetComponent<Animator>()) animator->SetEnabled(false);
  KillTweens(object);
  move(object, target, duration).WithEase(Ease::InOutQuart);
}

void ClearStage(NarrativeCanvas& canvas) {
  for (const SpeakerSlot& slot : {canvas.groupSNText, canvas.groupTV, canvas.groupNarrator}) slot->ShowGroup(false);
  SlideAway(canvas.separatorUI, MoveYTo, -kOffStage, 0.7s);
  canvas.groupPlayer->ShowTalk(false);
  KillTweens(canvas.groupPlayer->Object());
  for (const auto* slots : {&canvas.groupTidemates, &canvas.groupOutscreens}) {
    for (const SpeakerSlot& slot : *slots) {
      slot->ShowText(false);
      SlideAway(slot->Object(), MoveXTo, kOffStage, 0.8s);
    }
  }
  SlideAway(canvas.topTidematesBar, MoveYTo, kOffStage, 0.8s);
}

Task<> AskUserForRating() {
  // Shared with the callback, so the flag stays valid for the popup even if this coroutine is
  // destroyed while it is open.
  const auto showing = std::make_shared<bool>(true);
  PopupRateUs::Show([showing] { *showing = false; });
  co_await WaitWhile([showing] { return *showing; });
}

// Ends at once when an advert is ready, otherwise when one loads or the deadline passes. Readiness
// is read again at the end, so the result tells whether there is an advert to show.
Task<bool> WaitForInterstitialAdAsync(Seconds timeout) {
  const Seconds deadline = Time::Now() + timeout;
  co_await WaitUntil([deadline] { return App::Ads()->IsInterstitialReady() || Time::Now() >= deadline; });
  co_return App::Ads()->IsInterstitialReady();
}

Task<> ShowInterstitialAdAsync() {
  // Subscribed before the advert is shown, so a dismissal raised straight away is not missed. The
  // callback writes to a local of this coroutine, which lives on in its frame until the wait is
  // over.
  const Tracked listener;
  bool dismissed = false;
  App::Ads()->OnInterstitialDismiss.Subscribe(&listener, [&dismissed](bool) { dismissed = true; });
  App::Ads()->ShowInterstitial("endNarrative");
  co_await WaitUntil([&dismissed] { return dismissed; });
}

Task<> ShowInterstitialAdsAsync(NarrativeCanvas& canvas) {
  int& counter = canvas.State<EndAdverts>().endEpisodeAdCounter;
  // ShowAnotherAd is asked first, so that no time is spent waiting for an advert that is not due.
  // The loop also ends when none is ready within three seconds.
  while (EndEpisodeAd::ShowAnotherAd(counter) && co_await WaitForInterstitialAdAsync(kAdvertPatience)) {
    ++counter;
    co_await ShowInterstitialAdAsync();
  }
}

Task<> OfferRaffle() {
  const auto raffle = RaffleCampaignService::Service();
  if (!raffle || !raffle->IsCampaignValid() || raffle->TokensToDeposit() <= 0) co_return;
  co_await Wait(0.25s);
  App::signals.Raise(RequestPopupSignal{false, "PopupRaffle"});
  co_await WaitWhile([] { return PopupManager::ShowingPopup(); });
}

Task<bool> AskUserToResumeStory(std::string book, int next_episode) {
  struct Answer {
    bool resumed = false;
    bool hidden = false;
  };
  const auto answer = std::make_shared<Answer>();
  PopupPreviewEpisode::Show(
      book, next_episode, [answer] { answer->resumed = true; }, [answer] { answer->hidden = true; });
  co_await WaitUntil([answer] { return answer->resumed || answer->hidden; });
  co_return answer->resumed;
}

Task<bool> TryContinueToNextEpisode(NarrativeCanvas& canvas) {
  auto& episodes = EpisodeServiceProvider::EpisodeService();
  const std::string book = App::Book();
  const int next_episode = episodes.CurrentEpisode(book);
  if (episodes.AreReleasedEpisodesFinished(book)) co_return false;
  co_await Wait(0.25s);
  canvas.HideAllDialogueUI();
  // TryEnterEpisode runs only once the player has chosen to resume. If either says no the result
  // is false, and CR_Exit then goes to the library.
  co_return co_await AskUserToResumeStory(book, next_episode) && episodes.TryEnterEpisode(book, next_episode);
}

// Runs in two halves. Up to the first Wait nothing suspends: the episode is settled, the ticket
// kept, the game and the story variables saved. After it come the popups and adverts, one at a
// time, and last the way out: eviction popup, next episode or library. QA mode skips the settling
// and the seen count, and leaves before the second half.
Routine CR_Exit(NarrativeCanvas& canvas) {
  Log::Info("***** cr_exit");
  const bool qa_mode = NarrativeCanvas::sharedParams.qaMode;
  const bool evicted = !qa_mode && SettleEpisode(*canvas.varsRAM);
  EpisodeServiceProvider::KeepTicket();
  // Everything the end writes is written in this frame, so that it reaches the disk as one commit.
  if (!qa_mode) {
    Prefs::SetInt(Constants::PREFS_SEEN_EPISODES_COUNT, Prefs::GetInt(Constants::PREFS_SEEN_EPISODES_COUNT) + 1);
  }
  App::Game()->SetEntertainmentPointsForEpisode(App::Book(), 0);
  App::Game()->Save();
  canvas.varsRAM->SaveLevelVars();
  Guarded("clearing the story's stage", [&] { ClearStage(canvas); });
  if (qa_mode) {
    Log::Info("Going Back to Library (QA Mode)");
    ScreenLoader::Open("2_MyLibrary");
    co_return;
  }

  co_await Wait(0.5s);
  TransitionFX::Stop();  // A closet opened with "exit" leaves its cover up, which would hide the popups below.
  if (App::Game()->FTUE_Landmark() == 20) Analytics::Send_FTUE(FTUE_Steps::STEP_021_EPISODE_COMPLETED);
  // At most one of the two interrupts the player: when the rating is due, no advert follows.
  if (PopupRateUs::ShouldBeShown()) {
    co_await AskUserForRating();
  } else if (EndEpisodeAd::IsEnabled() && App::Ads()->IsInterstitialReady()) {
    co_await ShowInterstitialAdsAsync(canvas);
  }
  co_await OfferRaffle();

  if (evicted) {
    // Eviction left the progress alone, so PlayingEpisode still gives the episode that was just
    // played.
    PopupEviction::Show(canvas.groupPlayer->avatarRoot, App::Game()->PlayingEpisode());
  } else if (!co_await TryContinueToNextEpisode(canvas)) {
    canvas.GoToLibrary();
  }
}

}  // namespace

void NarrativeCanvas::EndEpisode() {
  // Both the exit command and DialogueComplete lead here, so only the first call of a run starts
  // CR_Exit. DialogueStarted clears the flag for the next run.
  if (std::exchange(ending_, true)) return;
  StopPlayback();  // A story that ends inside its own replay must not leave the loading cover up.
  StartRoutine(CR_Exit(*this));
}

void NarrativeCanvas::GoToLibrary() { EpisodeServiceProvider::EpisodeService().ExitEpisode(); }

}  // namespace tidemates
