// What the buttons of the story's developer overlay, "debug/StoryOverlay", do to the running episode.
#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/state/encrypter.h"
#include "core/state/game.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "integrations/debug/debug_var_change.h"
#include "integrations/debug/save_game_selector.h"
#include "online/backend/firebase_manager.h"
#include "story/player/narrative_canvas.h"
#include "story/player/runtime_save.h"
#include "story/variables/narrative_vars.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

// Passed to Http::Send as the limit for the download of the variable list, during which the
// loading screen is up.
constexpr Seconds kVarInfoTimeout = 8s;

// The image is optional: without it the mode still switches, only the tint is missing.
void ShowSwitch(const Ref<Image>& background, bool on) {
  if (background) background->SetColor(on ? Color{0.8f, 0.8f, 1, 1} : Color::White());
}

// A step with a chosen option returns early and never reads its scene. Otherwise the tag is taken
// as speaker and words around a colon: "ANNA: Hello" gives a bold "ANNA" followed by "Hello",
// below a line about the scene.
std::string DescribeStep(const RuntimeSaveItem& step) {
  if (step.option >= 0) {
    return fmt::format("<b><color=yellow>OPTION SELECTED #{}</color></b>\n > [ {} ]", step.option, step.tag);
  }
  // An empty name or dress shows as "?", so the three places of the scene line stay recognisable.
  const auto shown = [](const std::string& word) { return word.empty() ? "?" : ToUpper(word); };
  const RuntimeSceneItem scene = step.getScene();
  const std::string scene_line = fmt::format("[ <size=18><color=lightblue>{} / {} / {} Characters</color></size> ]\n",
                                             shown(scene.name), shown(scene.dress), step.groups.size());
  const std::vector<std::string> parts = Split(step.tag, ':');
  // A tag without a colon splits into one part, so it is printed whole here and parts[1] below
  // always exists.
  if (parts.size() < 2) return fmt::format("{}<i>{}</i>", scene_line, step.tag);
  return fmt::format("{}<b><color=#ffff00ff>{}</color></b>: {}", scene_line, parts[0], Trim(parts[1]));
}

struct SlotContent {
  std::string vars;
  std::string progress;
};

std::string SlotName(int index) { return fmt::format("SaveSlot:{}", index); }

// None for an empty or damaged slot. Loading variables that do not parse would wipe the stored ones.
std::optional<SlotContent> ReadSlot(int index) {
  const std::string slot = std::to_string(index);
  const auto vars = Encrypter::TryDecrypt(App::Game()->SaveVarsGet(slot), Constants::PASS_PHRASE());
  const auto progress = Encrypter::TryDecrypt(App::Game()->SaveProgressGet(slot), Constants::PASS_PHRASE());
  // Both texts must decrypt and the variables must also parse. The progress is only decrypted
  // here; its content is judged by RuntimeProgress_CanLoadJSON in ValidateSlot.
  if (!vars || !progress || !TryParseRecord<NarrativeVars_Data>(*vars)) return std::nullopt;
  return SlotContent{*vars, *progress};
}

void SaveSlot(const NarrativeCanvas& canvas, int index, const std::string& name) {
  Log::Info("Save:{}", index);
  const std::string vars = App::GetNarrativeVars()->ToJSONString();
  const std::string progress = canvas.runtimeSave->GetJSON();
  Log::Info("Saved varsData:{}", vars);
  Log::Info("Saved progressData:{}", progress);
  // ReadSlot decrypts both texts with the same pass phrase, so a change here has to be made there
  // too, and slots saved before it would no longer read.
  App::Game()->SaveToSlot(index, name, Encrypter::EncryptRijndael(vars, Constants::PASS_PHRASE()),
                          Encrypter::EncryptRijndael(progress, Constants::PASS_PHRASE()),
                          NarrativeCanvas::sharedParams.qaMode);
  App::Game()->Save();
}

// A slot that ReadSlot rejects gets a default verdict, and the canvas is not asked about it.
AutosaveVerdict ValidateSlot(const NarrativeCanvas& canvas, int index) {
  const auto content = ReadSlot(index);
  return content ? canvas.RuntimeProgress_CanLoadJSON(SlotName(index), content->progress) : AutosaveVerdict();
}

// The index must belong to a slot that ReadSlot accepts.
void LoadSlot(NarrativeCanvas& canvas, int index) {
  if (canvas.IsEnding()) return;
  // For a rejected slot value() throws, and it does so before the lines below touch anything, so
  // the QA mode, the variables and the progress are replaced only once both texts are in hand.
  const SlotContent content = ReadSlot(index).value();
  // A flag that does not parse as a bool counts as false.
  NarrativeCanvas::sharedParams.qaMode = ParseBool(App::Game()->SaveQAModeGet(std::to_string(index))).value_or(false);
  App::GetNarrativeVars()->LoadJSON(content.vars);
  canvas.RuntimeProgress_LoadJSON(SlotName(index), content.progress);
}

}  // namespace

// The strings are the registered names, separate from the C++ ones: a member can be renamed
// freely, but a changed string breaks whatever refers to the old one.
void NarrativeCanvas::DescribeDebugTools(Schema<NarrativeCanvas>& schema) {
  using Self = NarrativeCanvas;
  schema.Field("debugStepHeader", &Self::debugStepHeader);
  schema.Field("debugStepLabel", &Self::debugStepLabel);
  schema.Field("debugBGFF", &Self::debugBGFF);
  schema.Field("debugBGAutoClick", &Self::debugBGAutoClick);
  schema.Field("debugVarPanel", &Self::debugVarPanel);
  schema.Field("saveGameSelector", &Self::saveGameSelector);
  schema.Method("DebugOpenPanel", &Self::DebugOpenPanel);
  schema.Method("DebugStepMove", &Self::DebugStepMove);
  schema.Method("DebugStepReload", &Self::DebugStepReload);
  schema.Method("DebugSpeedUp", &Self::DebugSpeedUp);
  schema.Method("DebugAutoClick", &Self::DebugAutoClick);
  schema.Method("DebugResetAndPlay", &Self::DebugResetAndPlay);
  schema.Method("DebugReloadData", &Self::DebugReloadData);
  schema.Method("DebugProgressSave", &Self::DebugProgressSave);
  schema.Method("DebugProgressLoad", &Self::DebugProgressLoad);
  schema.Method("DebugUploadTempgame", &Self::DebugUploadTempgame);
  schema.Method("DebugVarChange", &Self::DebugVarChange);
}

// Undoes the two effects that reach beyond the canvas: the time scale, and the loading screen of a
// download that is still under way.
void NarrativeCanvas::EndDebugTools() {
  if (debugFastMode) Time::SetScale(1);
  if (downloadingDebugVarInfo) App::ShowLoading(false);
}

// Opens at the latest step. With no steps the current number becomes 0, which the panel shows as
// "Not loaded yet".
void NarrativeCanvas::DebugOpenPanel() {
  debugStepCurrent = DebugGetTotalSteps();
  DebugUpdateStepsPanel();
}

void NarrativeCanvas::DebugStepMove(int delta) {
  // Steps count from 1. With 12 steps, moving +1 from 12 stays at 12, and moving -20 ends at 1.
  // The inner max keeps the upper bound from falling to 0 when there are no steps, because
  // std::clamp is undefined if its bounds are reversed.
  debugStepCurrent = std::clamp(debugStepCurrent + delta, 1, std::max(1, DebugGetTotalSteps()));
  DebugUpdateStepsPanel();
}

void NarrativeCanvas::DebugUpdateStepsPanel() {
  // Catches both forms of an empty run, the 0 from DebugOpenPanel and the 1 that DebugStepMove
  // clamps to, before the number is used as an index.
  if (debugStepCurrent < 1 || debugStepCurrent > DebugGetTotalSteps()) {
    debugStepHeader->SetText("Narrative Step");
    debugStepLabel->SetText("Not loaded yet");
    return;
  }
  debugStepHeader->SetText(
      fmt::format("Narrative Step <b>{}</b> <size=20>/ {}</size>", debugStepCurrent, DebugGetTotalSteps()));
  // The shown number starts at 1 and the list at 0, so step 1 is VM[0].
  debugStepLabel->SetText(DescribeStep(runtimeSave->VM[debugStepCurrent - 1]));
}

void NarrativeCanvas::DebugStepReload() {
  // A move by 0 changes nothing but clamps the number and redraws the panel, so the message names
  // a step that is in range.
  DebugStepMove(0);
  const std::string message =
      fmt::format("Restart to Narrative Step: {}\n\n<size=22>Running Vars Cleared</size>", debugStepCurrent);
  PopupInfo::ShowLiteral("DEBUG RELOAD", message, Owned(this, [this] {
                           // The answer comes some time after the question. By then the episode
                           // may be ending, or the number of steps may have changed, which is why
                           // the step is clamped once more before the reset.
                           if (IsEnding()) return;
                           DebugStepMove(0);
                           varsRAM->ToggleDebugView();
                           RuntimeProgress_ResetToStep(debugStepCurrent, true);
                         }));
}

void NarrativeCanvas::DebugSpeedUp() {
  debugFastMode = !debugFastMode;
  // Switching off sets the scale to 1, whatever it was before the fast mode.
  Time::SetScale(debugFastMode ? kFastModeTimeScale : 1);
  ShowSwitch(debugBGFF, debugFastMode);
}

void NarrativeCanvas::DebugAutoClick() {
  debugAutoClick = !debugAutoClick;
  ShowSwitch(debugBGAutoClick, debugAutoClick);
}

void NarrativeCanvas::DebugResetAndPlay() {
  if (IsEnding()) return;
  Log::Info("DEBUG RESET AND PLAY");
  PopupInfo::ShowLiteral("DEBUG", "RESET AUTOSAVE & REPLAY");
  // The autosave goes first, so that the restart cannot find it under that name.
  RuntimeProgress_Delete(GetAutoSaveName());
  RuntimeProgress_Restart();
}

void NarrativeCanvas::DebugProgressSave() {
  // The selector calls back with the chosen slot, so what is saved is the state at the moment of
  // choosing, not at the moment the list opened.
  saveGameSelector->Open([this](int index, const std::string& name) { SaveSlot(*this, index, name); }, true);
}

void NarrativeCanvas::DebugProgressLoad() {
  // The last callback gives the selector a verdict on a slot through ValidateSlot, without loading
  // it.
  saveGameSelector->Open([this](int index, const std::string&) { LoadSlot(*this, index); }, false,
                         [this](int index) { return ValidateSlot(*this, index); });
}

// With narrativeCloud set, the name is "debugProgressCloud.json" for the local text and
// "debugProgressCloud" for the cloud path.
std::string NarrativeCanvas::DebugProgressName(bool json_extension) const {
  return fmt::format("debugProgress{}{}", narrativeCloud ? "Cloud" : "", json_extension ? ".json" : "");
}

void NarrativeCanvas::DebugUploadTempgame() {
  const auto text = App::LoadText(DebugProgressName(true), {"Data"});
  if (!text) {
    PopupInfo::ShowLiteral("DEBUG PROGRESS", "Not found DebugProgress.json");
  } else if (FirebaseManager::SaveCloud({{"/debug/" + DebugProgressName(false), *text}})) {
    PopupInfo::ShowLiteral("DEBUG PROGRESS", "Uploaded to Firebase");
  }
}

// The first click starts the download, whose routine calls this method again at its end to open
// the panel. Later clicks reuse the text, and clicks during the download do nothing.
void NarrativeCanvas::DebugVarChange() {
  if (alreadyDownloaded) {
    debugVarPanel->SetActive(true);
    // The namespace is spelled out because inside this class the plain name means the method, not
    // the component.
    debugVarPanel->GetComponent<tidemates::DebugVarChange>()->Init(debugBookID, sharedParams.episodeID,
                                                                   downloadedDebugVarInfo);
  } else if (!downloadingDebugVarInfo) {
    Spawn(this, DownloadDebugVarInfoCo());
  }
}

Task<> NarrativeCanvas::DownloadDebugVarInfoCo() {
  // Set before the first suspension, so a second click cannot start a second download.
  downloadingDebugVarInfo = true;
  App::ShowLoading(true);
  // The random number makes the address differ from request to request, which keeps a cached
  // answer from being served.
  const std::string url = fmt::format("{}{}/debugVarInfo.json?r={}", Game::Deployment.Variable("DEBUG_VAR_INFO_URL"),
                                      sharedParams.bookKey, Random::Int(0, INT32_MAX));
  const HttpResponse response = co_await Http::Send({.url = url, .timeout = kVarInfoTimeout});
  if (response.Ok()) {
    downloadedDebugVarInfo = response.body;
    Log::Info("--- Downloaded debugVarInfo OK");
  } else {
    Log::Error(response.Error());
  }
  downloadingDebugVarInfo = false;
  // Set after a failure as well. The call to DebugVarChange below would otherwise find nothing
  // downloaded, start the request again, and repeat that for as long as it fails.
  alreadyDownloaded = true;
  App::ShowLoading(false);
  DebugVarChange();
}

}  // namespace tidemates
