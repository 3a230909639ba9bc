/*
 * Keeps the entertainment points of the book being played and shows them as an eye that fills in
 * stages, on a panel that slides into view. A gain sets the points, starts a redraw, records the
 * audience's affinity, saves the game and sends the analytics event. The redraw is a routine, and
 * at its end the story's waiting completion runs, unless a first-point hint is due and has to be
 * closed before. `showing_` and `resting_` hold the current redraw and the delayed switching off
 * of the animators, so that a new redraw can cancel both.
 */
#include "economy/meter/entertainment_ui_handler.h"

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "economy/meter/collecting_coin.h"
#include "economy/meter/eye_stages.h"
#include "economy/meter/hw_eye.h"
#include "engine/anim/animator.h"
#include "engine/base/strings.h"
#include "engine/ui/canvas.h"
#include "integrations/analytics/analytics.h"
#include "story/player/narrative_canvas.h"
#include "story/player/step_count.h"
#include "story/stage/popup_out_fit_alert.h"
#include "story/stage/stage_helpers.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

constexpr Vec2 kSlideOffset{0, 200};
constexpr int kRaisedDialogOrder = 25;
constexpr int kFirstBookWithoutHint = 3;
constexpr std::string_view kEmptyState = "Empty";

// The number after the first underscore: "highward_2" gives 2, and a name without an underscore
// gives none.
std::optional<int> BookNumber(std::string_view book) {
  const std::vector<std::string> parts = Split(book, '_');
  return parts.size() < 2 ? std::nullopt : ParseInt(parts[1]);
}

// For "highward_2" the text's key is "ETmeter_S2_E1", and the built-in text with that book's extra
// line goes along as the fallback. A book without a number gives an empty hint.
std::string FirstPointHint(const std::string& book) {
  const std::optional<int> number = BookNumber(book);
  if (!number) return {};
  std::string built_in =
      "<b><size=28>First entertainment point gained!</size></b>\n\nThe <b><size=23>HW Eye</size></b> fills up every "
      "time you entertain the public.";
  if (book == "highward_1") built_in += "\n\nFill it up to pass your secret mission!";
  if (book == "highward_2") built_in += "\n\nFill it up to keep the audience entertained!";
  return TextOr(fmt::format("ETmeter_S{}_E1", *number), built_in);
}

// The callback must not get lost, as the story may be waiting for it: the popup takes it over, and
// without a popup it runs here at once.
void ShowHint(const std::string& text, Action callback) {
  if (PopupOutFitAlert::Instance) return PopupOutFitAlert::Instance->ShowEMPointAlert(text, std::move(callback));
  if (callback) callback();
}

}  // namespace

REGISTER_COMPONENT(EntertainmentUIHandler);

void EntertainmentUIHandler::Describe(Schema<EntertainmentUIHandler>& schema) {
  using Meter = EntertainmentUIHandler;
  schema.Field("audienceAffinity", &Meter::audienceAffinity_);
  schema.Field("mainPanel", &Meter::mainPanel_);
  schema.Field("slideDuration", &Meter::slideDuration_);
  schema.Field("slideEase", &Meter::slideEase_);
  schema.Field("editions", &Meter::editions_);
  schema.Field("eyeTravelAnim", &Meter::eyeTravelAnim_);
  schema.Field("dialogPlayer", &Meter::dialogPlayer_);
  schema.Field("eyeParticleSystem", &Meter::eyeParticleSystem_);
  schema.Field("etHudParticleObject", &Meter::etHudParticleObject_);
  // Both animators are required because `PlayOnEyes` and `DisableAnimators` use them without a
  // check.
  schema.Field("eyeAnimationInstance", &Meter::eyeAnimationInstance_).Required();
  schema.Field("greenEyeAnimationInstance", &Meter::greenEyeAnimationInstance_).Required();
  schema.Field("greenEyeObject", &Meter::greenEyeObject_);
  schema.Field("coinAnimInstance", &Meter::coinAnimInstance_);
  schema.Field("etInfoPopup", &Meter::etInfoPopup_);
  schema.Field("etPanel", &Meter::etPanel_);
  schema.Method("ShowETInfo", &Meter::ShowETInfo);
  schema.Method("DismissETInfo", &Meter::DismissETInfo);
  schema.Method("CompleteAnim", &Meter::CompleteAnim);
  schema.Method("TestEntertainmentFeature", &Meter::TestEntertainmentFeature);
}

void EntertainmentUIHandler::OnCreated() {
  if (!mainPanel_) mainPanel_ = Object();
  instance = this;
  // The place that the scene gives the panel is its visible one, so it has to be read before the
  // panel is moved away.
  onScreenPosition_ = mainPanel_->AnchoredPosition();
  offScreenPosition_ = onScreenPosition_ + kSlideOffset;
  mainPanel_->SetAnchoredPosition(offScreenPosition_);
}

void EntertainmentUIHandler::OnStarted() {
  const std::string book = App::Book();
  // Cleared before the points are read, so that a QA session starts with an empty meter.
  if (NarrativeCanvas::sharedParams.qaMode) App::Game()->SetEntertainmentPointsForEpisode(book, 0);
  entertainmentPoints_ = App::Game()->GetEntertainmentPointsForEpisode(book);
  UpdateLayerFillsBasedOnPoints(false);

  // The part before the underscore is compared, "highward" for "highward_2"; an empty list admits
  // every book. Points from before bring the panel in even for a book outside the list. Otherwise
  // it stays away until the first gain.
  const bool belongs = editions_.empty() || std::ranges::count(editions_, book.substr(0, book.find('_'))) > 0;
  if (belongs || entertainmentPoints_ > 0) CallAfter(this, 3s, [this] { SlideIn(); });
}

void EntertainmentUIHandler::Command_Affinity(std::string_view name, int value, bool /*force_show*/,
                                              Action on_complete) {
  if (value == 0) {
    Log::Info("The affinity of {} has no value, and counts as 1", name);
    value = 1;
  }
  // Stored before the points are added, because the redraw that this starts is what runs it in the
  // end.
  onCompleteAction_ = std::move(on_complete);
  AddEntertainmentPoints(value);
}

void EntertainmentUIHandler::AddEntertainmentPoints(int points) {
  RaiseDialogPlayer();
  entertainmentPointsUpdated_ = true;
  // Comes before `SlideIn`, which marks the panel as visible: the redraw is animated only if the
  // panel was visible already. A first gain on a hidden panel therefore shows its stage without
  // the animation while the panel slides in.
  SetEntertainmentPoints(entertainmentPoints_ + points);
  SlideIn();
  RecordAudienceAffinity(points);
  App::Game()->Save();

  const auto story = NarrativeCanvas::GetInstance();
  Analytics::SendEntertainmentMeterUpdated(std::to_string(StoryStepCount()),
                                           std::to_string(App::Game()->PlayingEpisode()), App::Book(),
                                           std::to_string(points), story ? story->prevSelectedOption : "0", "0", "0");
  if (story) story->SaveProgressAfterEntertainmentMeterUpdate();
}

// Expects the points to be set already. The meter wins where the two counts differ: with an
// episode affinity of 3, a gain of 2 and a meter now at 6, the expected 5 is logged and 6 is
// stored. The book's own total takes the gain itself.
void EntertainmentUIHandler::RecordAudienceAffinity(int points) {
  const Ref<Game> game = App::Game();
  const std::string book = App::Book();
  const int episode = game->PlayingEpisode();
  const int expected = game->GetEpisodeAudienceAffinity(book, episode) + points;
  if (expected != entertainmentPoints_) {
    Log::Warning("EP Points are not Matching Episode Affinity Points {} {}", entertainmentPoints_, expected);
  }
  game->SetEpisodeAudienceAffinity(book, episode, entertainmentPoints_);
  game->SetAudienceAffinity(book, game->GetAudienceAffinity(book) + points);
}

void EntertainmentUIHandler::SetEntertainmentPoints(int points) {
  // Never below zero: a loss of 3 at 1 point leaves 0. Set before the redraw starts, which picks
  // its stage from this field.
  entertainmentPoints_ = std::max(points, 0);
  UpdateLayerFillsBasedOnPoints(isVisible_);
  App::Game()->SetEntertainmentPointsForEpisode(App::Book(), entertainmentPoints_);
}

void EntertainmentUIHandler::UpdateLayerFillsBasedOnPoints(bool with_animation) {
  // An earlier redraw would let the story go on, or stop the animators, in the middle of this one.
  showing_.Stop();
  resting_.Stop();
  showing_ = StartRoutine(ShowAnimation(with_animation, EyeStage(entertainmentPoints_)));
}

// A time of 1 puts the eyes at the end of their state, and 0 plays it from the start. An animated
// fill reaches the completion after 0.5 s and 0.75 s, so 1.25 s in all; one without animation
// takes 1 s, and an empty eye without animation a single frame.
Routine EntertainmentUIHandler::ShowAnimation(bool with_animation, std::string_view state) {
  Log::Info("ShowAnimation >>{} {}", state, with_animation);
  if (with_animation) {
    // Each begins anew when it is activated.
    SetActive(eyeTravelAnim_, false);
    SetActive(eyeParticleSystem_, false);
    SetActive(etHudParticleObject_, false);
    SetActive(eyeTravelAnim_, true);
    co_await Wait(0.5s);
  }

  if (state.empty()) {
    PlayOnEyes(kEmptyState, 1);
    // The story must not go on before the points are stored.
    co_await NextFrame();
  } else if (with_animation) {
    PlayOnEyes(state, 0);
    SetActive(eyeParticleSystem_, true);
    SetActive(etHudParticleObject_, true);
    co_await Wait(0.75s);
  } else {
    PlayOnEyes(state, 1);
    co_await Wait(1s);
  }

  // Spawned and not awaited, so the completion does not wait for the jump of the meter.
  Spawn(this, PerformTweenAction());
  Log::Info("PerformTweenAction completed");
  ShowFinalLayer();
}

void EntertainmentUIHandler::PlayOnEyes(std::string_view state, float normalized_time) {
  for (const Ref<Animator>& eye : {eyeAnimationInstance_, greenEyeAnimationInstance_}) {
    // Of the two eyes the hidden one is left alone, which is why `ChangeGreeEyeForEP12` redraws
    // after it has swapped them.
    if (!eye->Object()->ActiveInHierarchy()) continue;
    // `DisableAnimators` may have switched it off since the last redraw.
    eye->SetEnabled(true);
    eye->PlayFrom(state, normalized_time);
  }
}

Routine EntertainmentUIHandler::PerformTweenAction() {
  Log::Info("PerformTweenAction before");
  if (!coinReactionTween_.Active()) {
    coinReactionTween_ = PunchScale(Object(), 0.075f, 0.1s).WithEase(Ease::InOutElastic).WithLoops(3);
    co_await coinReactionTween_;
  }
  Log::Info("PerformTweenAction after");
}

void EntertainmentUIHandler::ShowFinalLayer() {
  resting_ = CallAfter(this, 2.5s, [this] { DisableAnimators(); });
  // With a hint due, the completion stays pending until `CompleteActions` reports that the alert
  // has closed. The flag is cleared so that a later redraw at the same points does not show the
  // hint again.
  if (!IsFirstPointHintDue()) return RunPendingCompletion();
  entertainmentPointsUpdated_ = false;
  CallAfter(this, 1s, [this] { ShowETPopup(); });
}

bool EntertainmentUIHandler::IsFirstPointHintDue() const {
  const std::string book = App::Book();
  // The points must equal the configured number exactly: if that is 1, a jump from 0 to 2 shows no
  // hint. A book without a number counts as 0 and so passes the test for early books.
  return entertainmentPointsUpdated_ && BookNumber(book).value_or(0) < kFirstBookWithoutHint &&
         entertainmentPoints_ == Config::ETmeterinfoEpisodePoint(book) &&
         App::Game()->PlayingEpisode() == Config::ETmeterinfoEpisode(book);
}

void EntertainmentUIHandler::CompleteActions() {
  // Any alert reports its closing, and a completion that comes later is not this one's to run.
  if (onCompleteAction_) CallAfter(this, 1.5s, [this] { RunPendingCompletion(); });
}

void EntertainmentUIHandler::RunPendingCompletion() {
  // Emptied before the call, so it runs once, and a completion that leads to a new command does
  // not have the new one's completion wiped afterwards.
  if (const Action completion = std::exchange(onCompleteAction_, {})) completion();
}

void EntertainmentUIHandler::DisableAnimators() {
  eyeAnimationInstance_->SetEnabled(false);
  greenEyeAnimationInstance_->SetEnabled(false);
  SetActive(eyeParticleSystem_, false);
  SetActive(etHudParticleObject_, false);
  SetActive(eyeTravelAnim_, false);
  LowerDialogPlayer();
}

void EntertainmentUIHandler::RaiseDialogPlayer() {
  // A canvas held here means that the dialog is raised already, so a second gain during the redraw
  // adds no second one.
  if (!dialogPlayer_ || dialogPlayerCanvas_) return;
  dialogPlayerCanvas_ = dialogPlayer_->AddComponent<Canvas>();
  dialogPlayerCanvas_->SetOverrideSorting(true);
  dialogPlayerCanvas_->SetSortingLayer(SortingLayer::UI);
  dialogPlayerCanvas_->SetSortingOrder(kRaisedDialogOrder);
}

void EntertainmentUIHandler::LowerDialogPlayer() {
  // The field is cleared with the canvas, or `RaiseDialogPlayer` would take the dialog for raised
  // at the next gain.
  if (dialogPlayerCanvas_) DestroyComponent(std::exchange(dialogPlayerCanvas_, nullptr));
}

void EntertainmentUIHandler::SlideIn() {
  // Further gains while the panel is in view must not send it back to the start of its slide.
  if (std::exchange(isVisible_, true)) return;
  mainPanel_->SetAnchoredPosition(offScreenPosition_);
  KillTweens(mainPanel_);
  currentSequence_ = MoveTo(mainPanel_, onScreenPosition_, slideDuration_).WithEase(slideEase_);
}

void EntertainmentUIHandler::SlideOut() {
  Log::Info("***SlideOut");
  // Marked hidden as the slide starts and not when it ends, so a gain in between brings the panel
  // in again, from its off-screen place.
  if (!std::exchange(isVisible_, false)) return;
  KillTweens(mainPanel_);
  currentSequence_.Kill();
  MoveTo(mainPanel_, offScreenPosition_, slideDuration_).WithEase(slideEase_).OnComplete(this, [] {
    Log::Info("***SlideOutComplete");
  });
}

void EntertainmentUIHandler::LoadVarsETData() {
  const auto story = NarrativeCanvas::GetInstance();
  const NarrativeCanvasParams& params = NarrativeCanvas::sharedParams;
  // Book 2 and episode 12 give "$S02E12_REDEYE_STEP". Where the story has no such variable, the
  // step stays as it was.
  const std::string name = fmt::format("$S{:02}E{:02}_REDEYE_STEP", params.bookID, params.episodeID);
  if (!story || !story->varsRAM->ExistValue(name)) return;
  redEyeStep_ = story->varsRAM->GetValue(name).AsNumber();
  Log::Info("<b><color=cyan>TRUST SYSTEM:</color></b> Default Red Eye Step value for this episode is {}", redEyeStep_);
}

void EntertainmentUIHandler::ShowRedEye() {
  if (redEyeStep_ <= 0 || istriggeered_) return;
  // With a step of 40, the normal eye is shown again at step 39, and at 40 the eyes are swapped.
  // After that the check above returns at once, so the swap happens once. A step of 0 or less
  // turns this off.
  istriggeered_ = static_cast<float>(StoryStepCount()) >= redEyeStep_;
  ChangeGreeEyeForEP12(!istriggeered_);
}

void EntertainmentUIHandler::ChangeGreeEyeForEP12(bool normal_eye) {
  SetActive(eyeAnimationInstance_, normal_eye);
  SetActive(greenEyeObject_, !normal_eye);
  SetActive(greenEyeAnimationInstance_, !normal_eye);
  UpdateLayerFillsBasedOnPoints(false);
}

void EntertainmentUIHandler::ShowETPopup() {
  LowerDialogPlayer();
  DismissETInfo();
  // Without the popup no alert will report its closing, so the waiting completion has to run here
  // or the story would stand still.
  if (!PopupOutFitAlert::Instance) return RunPendingCompletion();
  // No callback goes along: the completion is still pending in `onCompleteAction_`, and passing it
  // here as well could run it twice.
  ShowHint(FirstPointHint(App::Book()), {});
}

void EntertainmentUIHandler::ShowEp12PopupInfo(Action callback) {
  ShowHint(TextOr("ETmeter_E12",
                  "While your HW Eye isn’t filled, you are at imminent risk of being evicted. \n\n Be as entertaining "
                  "as possible to fill up the eye and protect your place in the house.  "),
           std::move(callback));
}

void EntertainmentUIHandler::ShowEntertainmentMissed(Action callback) {
  ShowHint(TextOr("ETmeter_Missed",
                  "You just missed an opportunity to be entertaining.\n\n Doing this too often will lower your "
                  "<b>ENTERTAINMENT SCORE</b> and could lead to you being evicted."),
           std::move(callback));
}

void EntertainmentUIHandler::ShowETResetStep() {
  // Shown only up to step 2 of episode 2, and only while the meter is empty.
  if (!NarrativeCanvas::GetInstance() || StoryStepCount() > 2) return;
  if (entertainmentPoints_ != 0 || App::Game()->PlayingEpisode() != 2) return;
  DismissETInfo();
  ShowHint(TextOr("ETmeterReset",
                  "Refill the <b>HW Eye</b> each episode to entertain the public.\n\n Your season entertainment score "
                  "will decide if you win Highward!"),
           {});
}

void EntertainmentUIHandler::DismissETInfo() {
  // The panel is switched off in the callback given to `Hide`, not right here, which leaves the
  // popup its time to close.
  if (etInfoPopup_) etInfoPopup_->Hide(Owned(this, [this] { SetActive(etPanel_, false); }));
}

}  // namespace tidemates
