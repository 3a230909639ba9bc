/*
 * A debug panel that overrides a story variable while the story runs. Init loads the lists of
 * episodes, variables and values from JSON, preferring downloaded text to the local resource, and
 * selects the running episode. The three dropdowns form a chain: the episode decides the names and
 * the name decides the values, so a refill at one level continues down to the next. Save turns the
 * chosen text into a typed value and writes it to the dialogue runner's storage.
 */
#include "integrations/debug/debug_var_change.h"

#include "core/popups/popup_info.h"
#include "engine/base/strings.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "online/downloads/resources_ex.h"
#include "story/player/narrative_canvas.h"
#include "story/runner/dialogue_runner.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

using enum VariablesValidatorType;

std::optional<DebugVarChange::EpisodesVariablesValidator> ParseVariableList(const std::string& text) {
  auto list = TryParseRecord<DebugVarChange::EpisodesVariablesValidator>(text);
  if (!list) Log::Error("<b>JSON Deserialize error.</b>{}", text);
  return list;
}

// None for a number that does not parse.
std::optional<Tessel::Value> ValueOf(VariablesValidatorType type, const std::string& text, NarrativeVarsRAM& vars) {
  // Text other than "true" counts as false: " TRUE " gives true, while "yes" and "1" give false.
  if (type == boolData) return Tessel::Value(EqualsIgnoreCase(Trim(text), "true"));
  // A leading $ names another variable, whose present value is used. Without it the entry falls
  // through to the next line and is taken as plain text.
  if (type == variableData && text.starts_with('$')) return vars.GetValue(text);
  if (type != numberData) return Tessel::Value(text);
  // For example, "2.5" gives the number 2.5, while "abc" gives none, which Save reports as "Save
  // error".
  const std::optional<double> number = ParseDouble(text);
  return number ? std::optional(Tessel::Value(*number)) : std::nullopt;
}

// Sets the selection without notifying, so a refill does not set off the dropdown's change
// handler; the caller reloads the dependent lists itself.
void Refill(Dropdown& list, std::vector<std::string> options, int selected = 0) {
  list.SetOptions(std::move(options));
  list.SetValueWithoutNotify(selected);
}

}  // namespace

REGISTER_COMPONENT(DebugVarChange);

void DebugVarChange::VariablesValidatorData::Describe(Schema<VariablesValidatorData>& schema) {
  schema.Field("name", &VariablesValidatorData::name);
  schema.Field("type", &VariablesValidatorData::type);
  schema.Field("values", &VariablesValidatorData::values);
}

VariablesValidatorType DebugVarChange::VariablesValidatorData::Type() const {
  // The number comes from JSON, so it is checked before the cast; one outside the known types is
  // treated as text.
  return type >= 0 && type <= static_cast<int>(variableData) ? static_cast<VariablesValidatorType>(type) : stringData;
}

void DebugVarChange::VariablesValidator::Describe(Schema<VariablesValidator>& schema) {
  schema.Field("episode", &VariablesValidator::episode);
  schema.Field("variables", &VariablesValidator::variables);
}

void DebugVarChange::EpisodesVariablesValidator::Describe(Schema<EpisodesVariablesValidator>& schema) {
  schema.Field("episodes", &EpisodesVariablesValidator::episodes);
}

void DebugVarChange::Describe(Schema<DebugVarChange>& schema) {
  schema.Field("episodeDropdown", &DebugVarChange::episodeDropdown_).Required();
  schema.Field("nameDropdown", &DebugVarChange::nameDropdown_).Required();
  schema.Field("valueDropdown", &DebugVarChange::valueDropdown_).Required();
  schema.Field("console", &DebugVarChange::console_).Required();
  schema.Field("path", &DebugVarChange::path_);
  schema.Method("ChangeEpisode", &DebugVarChange::ChangeEpisode);
  schema.Method("ChangeName", &DebugVarChange::ChangeName);
  schema.Method("Save", &DebugVarChange::Save);
  schema.Method("Close", &DebugVarChange::Close);
}

void DebugVarChange::Init(int book, int level_id, const std::string& downloaded_debug_var_info) {
  ImportVariablesJson(book, downloaded_debug_var_info);
  console_->SetText("");
  // The panel has to sit below a NarrativeCanvas, since the result is used at once.
  narrativeCanvas_ = GetComponentInParent<NarrativeCanvas>();
  tesselRunner_ = narrativeCanvas_->tesselRunner;

  std::vector<std::string> episodes;
  int running = 0;
  for (const VariablesValidator& record : data_.episodes) {
    // The size is taken before the push, so it is the index this record is about to get: with
    // episodes "1", "2", "5" and level_id 5 it is 2. Without a match the first entry stays
    // selected, and among duplicates the last one wins.
    if (ParseInt(record.episode) == level_id) running = static_cast<int>(episodes.size());
    episodes.push_back(record.episode);
  }
  Refill(*episodeDropdown_, std::move(episodes), running);
  LoadNamesInEpisode();
}

void DebugVarChange::ImportVariablesJson(int book, const std::string& downloaded) {
  // Empty text means that nothing was downloaded, so the local list is used without an error. Text
  // that does not parse is logged and then falls back in the same way.
  if (!downloaded.empty()) {
    if (auto list = ParseVariableList(downloaded)) {
      data_ = *std::move(list);
      return Log::Info("--- Loaded downloaded debugVarInfo");
    }
    Log::Info("Error loading downloaded debugVarsInfo: Corrupted JSON. downloadedDebugVarInfo: {}", downloaded);
  }
  // The book number follows path_ directly, so path_ must bring its own separator: "Books/" and
  // book 3 give "Books/3/debugVarInfo".
  const auto text = ResourcesEx::LoadText(fmt::format("{}{}/debugVarInfo", path_, book));
  const auto list = text ? ParseVariableList(*text) : std::nullopt;
  // With no readable list the data becomes empty rather than staying as it was, and the dropdowns
  // are then emptied too.
  data_ = list.value_or(EpisodesVariablesValidator());
  list ? Log::Info("--- Loaded local debugVarInfo") : Log::Warning("DEBUGVARINFO DESERIALIZE ERROR");
}

const DebugVarChange::VariablesValidator* DebugVarChange::ChosenEpisode() const {
  const int index = episodeDropdown_->Value();
  // An empty list has size 0, so even index 0 yields null here. The pointer leads into data_ and
  // is valid until the next import replaces it.
  return index < std::ssize(data_.episodes) ? &data_.episodes[index] : nullptr;
}

const DebugVarChange::VariablesValidatorData* DebugVarChange::ChosenVariable() const {
  const VariablesValidator* episode = ChosenEpisode();
  const int index = nameDropdown_->Value();
  // Relies on the name dropdown being filled in the order of the episode's variables, which
  // LoadNamesInEpisode does; sorting the names there would pick the wrong variable.
  return episode && index < std::ssize(episode->variables) ? &episode->variables[index] : nullptr;
}

void DebugVarChange::LoadNamesInEpisode() {
  std::vector<std::string> names;
  if (const VariablesValidator* episode = ChosenEpisode()) {
    for (const VariablesValidatorData& variable : episode->variables) names.push_back(variable.name);
  }
  if (names.empty()) Log::Warning("LOAD NAMES IN EPISODE ERROR");
  Refill(*nameDropdown_, std::move(names));
  LoadValueInEpisode();
}

void DebugVarChange::LoadValueInEpisode() {
  std::vector<std::string> values;
  if (const VariablesValidatorData* variable = ChosenVariable()) {
    // A boolean ignores the values listed in the JSON. "false" stands first, so it is the one
    // selected after a refill.
    values = variable->Type() == boolData ? std::vector<std::string>{"false", "true"} : variable->values;
  }
  if (values.empty()) Log::Warning("LOAD VALUE EPISODE ERROR");
  Refill(*valueDropdown_, std::move(values));
}

void DebugVarChange::Save(bool save_data) {
  if (!tesselRunner_) return Log::Warning("VAR CHANGE - TesselRunnerNotFound");
  const VariablesValidatorData* variable = ChosenVariable();
  const std::string text = valueDropdown_->ChosenText();
  // With no options there is no real choice behind the text, so it must not be stored as an empty
  // value.
  const bool chosen = variable != nullptr && !valueDropdown_->Options().empty();
  const auto value = chosen ? ValueOf(variable->Type(), text, *narrativeCanvas_->varsRAM) : std::nullopt;
  if (!value) return console_->SetText("Save error");

  tesselRunner_->variableStorage->SetValue(variable->name, *value);
  // save_data changes just the word shown, "SAVED" or "APPLY"; the value has been written in the
  // same way for both.
  console_->SetText(fmt::format("{} / {} / {} = {}", EnumName(variable->Type()), save_data ? "SAVED" : "APPLY",
                                variable->name, text));
  // The panel stays open behind the confirmation and closes through its callback.
  PopupInfo::ShowLiteral(
      "APPLY", fmt::format("<size=28>{} =</size=28>\n\n<size=44><color=blue>{}</color></size>", variable->name, text),
      Owned(this, [this] { Close(); }));
}

void DebugVarChange::Close() {
  Object()->SetActive(false);
  narrativeCanvas_->varsRAM->ToggleDebugView();
}

}  // namespace tidemates
