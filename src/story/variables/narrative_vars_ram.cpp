/*
 * Serves the running episode's variables and, behind them, the history of earlier episodes.
 * Loading clears the memory, drops the episode's old record from the saved store, replays the
 * earlier episodes in order and then sets the game's own variables. During play, values go into
 * the episode's map, and a lookup tries that map before the history. At the end SaveLevelVars
 * filters the map by name and hands the rest to the saved store and the cloud. The debug view
 * prints these maps on request.
 */
#include "story/variables/narrative_vars_ram.h"

#include <chrono>

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "story/variables/bypass_episode_dependency.h"
#include "story/variables/narrative_vars.h"
#include "story/variables/stored_value.h"

namespace tidemates {
namespace {

// Texts are quoted, so that the text "false" can be told from the truth value.
std::string DebugText(const Tessel::Value& value) {
  using enum Tessel::Value::Type;
  switch (value.GetType()) {
    case Number:
    case Bool:
      return value.AsString();
    case String:
      return fmt::format("\"{}\"", value.AsString());
    case Null:
      return "null";
    default:
      return "<unknown>";
  }
}

}  // namespace

REGISTER_COMPONENT(NarrativeVarsRAM);

void NarrativeVarsRAM::Describe(Schema<NarrativeVarsRAM>& schema) {
  schema.Field("rootDebugView", &NarrativeVarsRAM::rootDebugView_);
  schema.Field("debugTextView", &NarrativeVarsRAM::debugTextView_);
  schema.Method("ToggleDebugView", &NarrativeVarsRAM::ToggleDebugView);
  schema.Method("HideDebugView", &NarrativeVarsRAM::HideDebugView);
}

Ref<NarrativeVarsRAM> NarrativeVarsRAM::NewFromStoredVars(const Ref<SceneObject>& root, const std::string& book_key,
                                                          int level_id) {
  Log::Info("NarrativeVars RAM Load for <color=orange>{} / EP {}</color>", book_key, level_id);
  NarrativeCanvasParams params;
  params.SetupFromBookEpisode(book_key, level_id);
  const auto store = root->GetOrAddComponent<NarrativeVarsRAM>();
  store->LoadStoredVars(params, true);
  return store;
}

void NarrativeVarsRAM::LoadStoredVars(const NarrativeCanvasParams& canvas_params, bool use_cache) {
  const auto began = std::chrono::steady_clock::now();
  App::Library()->GetBookInfo(canvas_params.bookKey, use_cache);  // Registers the cast.
  cParams = canvas_params;
  // Empties the maps filled by an earlier load, since a component that is already on the object is
  // used again. The `debug` map is not among them.
  Reset();
  // This changes the store in memory and does not save it, so the file keeps the earlier
  // playthrough until the next save.
  App::GetNarrativeVars()->ClearEpisode(cParams.bookID, cParams.episodeID);
  LoadHistory();

  // The values pair with kGameVariables by position, and "$season" and "$book" both take the
  // book's number. The assertion below checks the count but not the order, so change both lists
  // together.
  const Tessel::Value given[] = {cParams.bookID,
                                 cParams.bookID,
                                 cParams.volumeID,
                                 cParams.episodeID,
                                 App::Game()->PlayerNameGet(cParams.bookKey),
                                 "#",
                                 false};
  static_assert(std::size(given) == std::size(kGameVariables));
  // SetValue lowers the names, so "$QA_PLAYING" is kept as "$qa_playing".
  for (std::size_t i = 0; i < std::size(given); ++i) SetValue(std::string(kGameVariables[i]), given[i]);

  if (!Constants::VERBOSE()) return;
  Log::Info("Set Values <color=yellow><b>BOOK {} EPISODE {} VOLUME {}.{}</b></color> (Load Time {} ms)", cParams.bookID,
            cParams.episodeID, cParams.volumeID, cParams.volumeEID, (std::chrono::steady_clock::now() - began) / 1ms);
}

void NarrativeVarsRAM::LoadHistory() {
  const NarrativeVars_Season* season = App::GetNarrativeVars()->GetSeasonVar(cParams.bookID);
  if (season == nullptr) return;
  // Stops before the current episode: for episode 12 it reads 0 to 11, and a number without a
  // record reads as empty. Ascending order matters, because a later episode's value replaces an
  // earlier one of the same name.
  for (int episode = 0; episode < cParams.episodeID; ++episode) {
    for (const auto& [name, datum] : season->GetEpisode(episode).var) {
      const Tessel::Value value = ToStoryValue(datum);
      history.insert_or_assign(name, value);
      // Traits and cards are worked out from each datum as it passes, not from the finished
      // history, where a repeated "$global_" name keeps just its last value.
      ParseTraitChange(name, value);
      ParseCardChange(name, value);
    }
  }
}

// The try block spans the whole function, so an exception from the store or the upload ends in a
// developer log instead of reaching the caller.
void NarrativeVarsRAM::SaveLevelVars() try {
  Log::Info("<b>Save Values: BOOK_ID {} VOLUME {} EPISODE {}</b>", cParams.bookID, cParams.volumeID, cParams.episodeID);
  const Ref<NarrativeVars> store = App::GetNarrativeVars();
  // Starts from an empty record, so that a variable saved in an earlier playthrough but not set in
  // this one does not survive.
  store->ClearEpisode(cParams.bookID, cParams.episodeID);

  Json cloud = Json::object();
  for (const auto& [name, value] : variables) {
    const Json datum = ToStoredDatum(value);
    if (!IsSavedWithEpisode(name)) continue;
    store->SetEpisodeVar(cParams.bookID, cParams.episodeID, name, datum);
    // The upload is built from the same data as the local record, but under cloud-safe names.
    cloud[NarrativeVars::GetCloudSafeKey(name)] = datum;
  }
  // The device is saved before the upload starts, so an exception from the upload comes after the
  // local save.
  store->Save();
  FirebaseManager::SaveLevelNarrativeVars(cParams.bookID, cParams.episodeID, cloud);
} catch (const std::exception& error) {
  Analytics::Send_DeveloperLog(Analytics::DEVELOPER_TAG_SAVE_LEVEL_VARS, error.what());
}

bool NarrativeVarsRAM::IsSavedWithEpisode(std::string_view name) const {
  if (name.starts_with("$global_")) return true;
  if (!name.starts_with("$s") || name.size() < 4) return false;
  // The two characters after "$s" must be the book's number: "$s04012_met" gives 4 and is kept in
  // book 4. "$season" gives "ea", which is no number, so it is left out quietly, while another
  // book's number is also logged as an error.
  const std::optional<int> book_id = ParseInt(name.substr(2, 2));
  if (book_id && book_id != cParams.bookID) Log::Error("INVALID SAVE VAR FOR THIS BOOK (wrong BookID):{}", name);
  return book_id == cParams.bookID;
}

void NarrativeVarsRAM::Reset() {
  if (Constants::VERBOSE()) Log::Info("=== VarsRAM RESET ===");
  variables.clear();
  history.clear();
  cards.clear();
  tidemates.clear();
}

void NarrativeVarsRAM::SetValue(const std::string& variable_name, const Tessel::Value& value) {
  // Names are lowered on writing as they are in Find; a key stored in mixed case would never be
  // found.
  variables.insert_or_assign(ToLower(variable_name), value);
}

const Tessel::Value* NarrativeVarsRAM::Find(std::string_view variable_name) const {
  const std::string name = ToLower(variable_name);
  const Tessel::Value* own = variables.Find(name);
  // A value set in this episode hides the one from history, which itself stays unchanged.
  return own != nullptr ? own : history.Find(name);
}

Tessel::Value NarrativeVarsRAM::GetValue(const std::string& variable_name) {
  if (const Tessel::Value* value = Find(variable_name)) return *value;
  // In QA mode, with the preference set to 1, the bypass supplies the value and no warning is
  // sent. A variable that exists is returned before this is considered, even if its value is null.
  if (cParams.qaMode && Prefs::GetInt(Constants::BYPASS_EPISODE_DEPENDENCY_STATUS) == 1) {
    return BypassEpisodeDependency::GetValue(variable_name);
  }
  Analytics::Send_NarrativeWarning(GetEpisodeCode(), ToLower(variable_name));
  return false;
}

// Gives false for an unknown name as GetValue does, but neither reports it nor consults the QA
// bypass.
Tessel::Value NarrativeVarsRAM::GetValueNoLog(std::string_view variable_name) const {
  const Tessel::Value* value = Find(variable_name);
  return value != nullptr ? *value : Tessel::Value(false);
}

std::string NarrativeVarsRAM::GetEpisodeCode() const {
  return NarrativeVars::GetEpisodeCode(cParams.bookID, cParams.episodeID);
}

std::string NarrativeVarsRAM::ReplaceVars(const std::string& text) const {
  if (!text.starts_with('$')) return text;
  // The whole text has to be the name: "$s04012_met today" is looked up as it stands, not found,
  // and returned in lower case with an error logged.
  if (const Tessel::Value* value = Find(text)) return value->AsString();
  Log::Error("Unable to find VAR: <b>{}</b>", ToLower(text));
  return ToLower(text);
}

void NarrativeVarsRAM::ToggleDebugView() {
  if (!rootDebugView_) return;
  rootDebugView_->SetActive(!rootDebugView_->ActiveSelf());
  // The text is rebuilt only when the view has just been shown; hiding it costs nothing.
  if (rootDebugView_->ActiveSelf()) UpdateDebugView();
}

void NarrativeVarsRAM::UpdateDebugView() {
  if (!debugTextView_) return;
  std::string text = fmt::format("<color=#0000a0ff>VARIANT: </color><color=#a00000ff>{}</color>",
                                 cParams.variant.empty() ? "base" : ToUpper(cParams.variant));
  const auto heading = [&text](std::string_view title) { text += fmt::format("\n<color=#0000a0ff>{}</color>", title); };

  heading("RUNNING VARS");
  for (const auto& [name, value] : variables) text += fmt::format("\n{} = {}", name, DebugText(value));
  heading("DEBUG");
  for (const auto& [name, value] : debug) {
    text += fmt::format("\n<color=#800000ff>{}</color> = {}", name, DebugText(value));
  }
  heading("TIDEMATES");
  for (const auto& [name, state] : tidemates) {
    text += fmt::format("\n<color=#800080ff><b>{}</b></color> {}", name, state->ToString());
  }
  heading("HISTORY");
  // Walks backwards from the end. The step back comes before the read because the end is not an
  // entry, and an empty history skips the loop.
  for (auto entry = history.end(); entry != history.begin();) {
    --entry;
    text += fmt::format("\n{} = {}", entry->first, DebugText(entry->second));
  }
  debugTextView_->SetText(text);
}

}  // namespace tidemates
