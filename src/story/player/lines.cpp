// A line, from the runner's text to the tap that ends it.
#include "characters/cast/tidemate_definition.h"
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "economy/meter/entertainment_ui_handler.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/talk.h"
#include "story/runner/dialogue_runner.h"
#include "story/runtime/format_functions.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

using enum Tessel::HandlerExecutionType;

constexpr int kMaxVariablesInText = 10;

// Remembers that the hint has ended, so later lines leave the meter alone.
struct EvictionHint {
  bool istriggeered = false;
};

// The meter's eye blinks through the opening of the eviction episode.
void CheckIfCurrentEpisodeIs12(NarrativeCanvas& canvas) {
  constexpr int kLastBlinkingStep = 25;
  const auto meter = EntertainmentUIHandler::instance;
  if (!meter) return;
  if (App::Book() != "highward_1") return meter->ShowRedEye();

  bool& fired = canvas.State<EvictionHint>().istriggeered;
  if (fired || App::Game()->PlayingEpisode() != Config::S1_EvictedEpisode()) return;
  const int steps = canvas.GetCurrentStepCount();
  // With the info step at 10, lines before it pass true to the meter, step 10 passes false, and
  // from then on the check above returns early. Going past step 25 ends it too, should no line
  // fall exactly on the info step.
  fired = steps == Config::S1_EvictionInfoStep(App::Book()) || steps > kLastBlinkingStep;
  meter->ChangeGreeEyeForEP12(!fired);
}

// Shades all but the speaker. With no speaker, or under narration and messages, everyone stands in the light.
void LightSpeaker(const NarrativeCanvas& canvas, const SpeakerSlot& speaker) {
  const bool spoken = speaker && speaker != canvas.groupNarrator && speaker != canvas.groupSNText;
  for (const SpeakerSlot& slot : canvas.AllSlots()) slot->SetListening(spoken && slot != speaker);
}

void ReportTutorialTap() {
  using enum FTUE_Steps;
  const int landmark = App::Game()->FTUE_Landmark();
  if (landmark == 12 || landmark == 13) Analytics::Send_FTUE(STEP_014_CONTINUE_NARRATIVE);
  if (landmark == 15 || landmark == 16) {
    Analytics::Send_FTUE(STEP_016_EXPLANATION);
    Analytics::Send_FTUE(STEP_017_CONTINUE_NARRATIVE2);
  }
  if (landmark == 18) Analytics::Send_FTUE(STEP_019_CONTINUE_NARRATIVE3);
}

}  // namespace

// Fills the numbered placeholders of a line. A value that names a tidemate is written with a
// capital, so "anna" becomes "Anna"; others go in as they are.
std::string NarrativeCanvas::MyOverrideTextForLine(const Tessel::Line& line, std::string base_text) {
  for (std::size_t i = 0; i < line.Substitutions.size(); ++i) {
    const auto member = App::GetTidemates()->GetByNameNoLog(line.Substitutions[i]);
    Tessel::Substitute(base_text, i,
                       member ? Core::Util::MakeFirstLetterUpperCase(member->name) : line.Substitutions[i]);
  }
  return base_text;
}

std::string NarrativeCanvas::TextOf(const Tessel::Line& line) const {
  // A line that cannot be resolved does not stop the story: missing text gives an empty string,
  // and a format error gives the line that the error carries.
  try {
    if (auto text = tesselRunner->GetLocalisedTextForLine(line)) return *std::move(text);
    Log::Error("The story has no text for {}", line.ID);
    return {};
  } catch (const Tessel::FormatError& error) {
    Log::Error(error.what());
    return error.line;
  }
}

std::string NarrativeCanvas::ReplaceVars(std::string text, bool replace_no_bracket_format) const {
  if (text.empty()) return text;
  // Each pass resolves the first {$...} left and replaces all its copies: in "Hi {$NAME}" the name
  // is "$NAME", and a value that is a text key is translated. The cap keeps a value that itself
  // contains a placeholder from looping for ever.
  for (int replaced = 0; replaced < kMaxVariablesInText; ++replaced) {
    const std::size_t open = text.find("{$");
    // Without a "{$" in the text, open is npos, the search for '}' from there finds nothing, and
    // the loop ends.
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    const std::string value = varsRAM->GetValue(name).AsString();
    text = ReplaceAll(text, "{" + name + "}", App::HasTextKey(value) ? App::T(value) : value);
  }
  text = ReplaceAll(text, "|", "\n");
  return replace_no_bracket_format ? varsRAM->ReplaceVars(text) : text;
}

std::string NarrativeCanvas::RemoveBrackets(const std::string& text) const {
  // Only text wrapped in brackets as a whole is resolved; "{$X}" is passed on as "$X".
  if (!text.starts_with('{') || !text.ends_with('}')) return text;
  return varsRAM->ReplaceVars(text.substr(1, text.size() - 2));
}

std::string NarrativeCanvas::GetTextByGenre(const std::string& text) const {
  return ChooseByGender(text, varsRAM->GetValueNoLog("$MALE").AsBool());
}

Tessel::HandlerExecutionType NarrativeCanvas::RunLine(const Tessel::Line& line,
                                                      const Tessel::ILineLocalisationProvider&, Action on_complete) {
  std::string text = TextOf(line);
  OnRegisterRuntimeProgress(line, text, -1);
  // During a replay the line is registered but not shown: the runner goes on by itself and
  // on_complete is not called. A tap left over is dropped.
  if (RuntimeProgress_IsPlayingLine(line)) {
    clickedContinue = false;
    return ContinueExecution;
  }
  StartRoutine(CR_DoRunLine(std::move(text), std::move(on_complete)));
  return PauseExecution;
}

// Typing and waiting for the tap are separate routines, so a tap is heard while the text is still
// being written. The typing of the previous line is stopped first, or both could write at the same
// time.
Routine NarrativeCanvas::CR_DoRunLine(std::string text, Action on_complete) {
  waitingForLineContinue = true;
  lineIsWritten = false;
  typing.Stop();
  typing = StartRoutine(CR_TextWritting(std::move(text)));
  if (debugAutoClick) waitingForLineContinue = false;

  co_await WaitWhile([this] { return waitingForLineContinue; });
  co_await EndOfFrame();
  // The tap that ended this line must not cut short the next one. on_complete comes last because
  // it can start the next line, which sets the same flags again.
  clickedContinue = false;
  LightSpeaker(*this, nullptr);
  on_complete();
}

Routine NarrativeCanvas::CR_TextWritting(std::string text) {
  Time::SetScale(debugFastMode ? kFastModeTimeScale : 1);
  try {
    co_await WriteLine(std::move(text));
  } catch (...) {  // A tap must still get the player past the line.
    ReportUncaught("a story line", std::current_exception());
    SetActive(clickScreen, true);
  }
  // Set after a failure too, since OnClickContinue ends the line only when this is true.
  lineIsWritten = true;
}

Task<SlotPlacement> NarrativeCanvas::ChooseSlot(TalkHeader header) {
  const std::string& key = header.key;
  if (key.ends_with("tv")) {
    RefreshTvScreen();
    tv_avatar_name = ReplaceAll(key, "tv", "");
    tv_avatar_expression = Core::Util::StringToExpression(header.expression.empty() ? "IDLE" : header.expression);
    if (groupTV->avatarInstance && !groupTV->IsTidemate(tv_avatar_name)) {
      groupTV->Replace(tv_avatar_name, sceneDress, tv_avatar_expression, true);
    } else {
      groupTV->SetTidemate(tv_avatar_name, sceneDress);
    }
    co_return {groupTV};
  }
  if (key == "me" || key == "player") co_return {groupPlayer};
  if (key == "sntext") co_return {groupSNText};
  if (key == "text" || key == "narrator") co_return {groupNarrator};

  if (!header.expression.empty()) pushPendingExpression(key, header.expression);
  if (header.outscreen) {
    const SpeakerSlot slot = groupOutscreens.at(*header.outscreen);
    slot->SetTidemateName(key);
    slot->ShowTalk(false);
    co_return {slot};
  }

  if (!GetTidemateInGroup(key) && currentGroup) {
    co_await EndOfFrame();
    co_await EndOfFrame();
  }
  const SlotPlacement placement = FindTidemateGroup(key);
  // Hides what this slot last said until the new line is ready to be shown.
  if (placement.slot != currentGroup) placement.slot->ShowTalk(false);
  if (placement.isNewGroup) placement.slot->SetTidemateExpression(popPendingExpression(key, "IDLE"), false);
  co_return placement;
}

Routine NarrativeCanvas::WriteLine(std::string text) {
  const Talk talk = ParseTalk(ReplaceVars(std::move(text)));
  // Stays empty for a line without a header; the speaker is then whatever PrepareDialogGroup
  // leaves in currentGroup.
  SlotPlacement chosen;
  if (talk.header) {
    for (const SpeakerSlot& slot : CharacterSlots()) slot->Object()->SetScale(1);
    chosen = co_await ChooseSlot(*talk.header);
    chosen.slot->SetTidemateExpression(talk.header->expression, talk.header->thinking);
    SetActive(chosen.slot->nameGroup, !talk.header->noname);
  }
  PrepareDialogGroup(chosen.slot);
  CheckSwitchViewFocus();
  LightSpeaker(*this, currentGroup);

  // The delay counts for one line only and is reset below, so the next line does not wait again.
  if (delayText > 0.01s) {
    if (chosen.slot) chosen.slot->ShowTalk(false);
    co_await Wait(delayText);
  }
  delayText = {};

  const SpeakerSlot speaker = currentGroup;
  const std::string words = ReplaceAll(GetTextByGenre(talk.text), "(MC)", ":");
  speaker->BeforeTextWrite();
  SetActive(clickScreen, true);
  if (chosen.isNewGroup) speaker->ShowTalk(false);
  try {
    for (const SpeakerSlot& slot : CharacterSlots()) slot->OnLineUpdate(slot == speaker, speaker == groupNarrator);
  } catch (const std::exception&) {
    Log::Error("Exception in Tidemate Line notify...");
  }
  Analytics::Send_FTUEEvent_DialogueShown(words);

  speaker->ShowTalk(true);
  const Ref<Label> label = speaker->text;
  label->SetText(words);
  const int length = debugFastMode ? 0 : label->CharacterCount();
  // Shows one more character each frame: a text of 5 passes through 1 to 4, and the statement
  // after the loop reveals the whole. A tap is consumed here and ends the loop early; fast mode
  // has length 0 and skips it.
  for (int visible = 1; visible < length && !std::exchange(clickedContinue, false); ++visible) {
    label->SetMaxVisibleCharacters(visible);
    co_await NextFrame();
  }
  label->SetMaxVisibleCharacters(Label::kAllCharacters);
  CheckIfCurrentEpisodeIs12(*this);
  SetActive(speaker->continueItem, true);
}

// A tap has two meanings. While the text is being typed it sets clickedContinue, which makes
// WriteLine show the rest; once lineIsWritten is true it releases CR_DoRunLine and ends the line.
void NarrativeCanvas::OnClickContinue() {
  ReportTutorialTap();
  if (currentGroup) clickedContinue = true;
  if (lineIsWritten) waitingForLineContinue = false;
}

}  // namespace tidemates
