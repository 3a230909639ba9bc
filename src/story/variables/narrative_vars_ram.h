// The story variables while an episode runs: its own, and beneath them those that earlier episodes saved. It also keeps
// the affinities, couples and cards that the variables imply. Names are matched in any case.
//
//   $s04012_met                    a variable of episode 12 of book 4, saved at its end
//   $global_pet                    saved with every episode that sets it
//   $s04012_mia_affinity_trait     what that episode added to a trait
//   $s04012_mia_card               a card collected there
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/ordered_map.h"
#include "home/catalogue/book_character_card.h"
#include "story/player/narrative_canvas_params.h"
#include "story/runner/variable_storage_behaviour.h"
#include "story/variables/narrative_var_tidemate.h"

namespace tidemates {

class Label;

// The variables that the game sets before an episode runs, so that every story may read them.
inline constexpr std::string_view kGameVariables[] = {"$season",     "$book",    "$volume",    "$episode",
                                                      "$playername", "$hashtag", "$QA_PLAYING"};

class NarrativeVarsRAM : public Tessel::VariableStorageBehaviour {
 public:
  using Variables = OrderedMap<std::string, Tessel::Value>;

  static void Describe(Schema<NarrativeVarsRAM>& schema);

  // A store on `root` that holds what the episodes before `level_id` saved, for screens outside the story.
  static Ref<NarrativeVarsRAM> NewFromStoredVars(const Ref<SceneObject>& root, const std::string& book_key,
                                                 int level_id);
  // Also drops what this very episode saved when it was played before.
  void LoadStoredVars(const NarrativeCanvasParams& canvas_params, bool use_cache);
  // To the device and the cloud. Never throws.
  void SaveLevelVars();
  void Reset();

  void SetValue(const std::string& variable_name, const Tessel::Value& value) override;
  // An unknown variable reads as false and is reported.
  Tessel::Value GetValue(const std::string& variable_name) override;
  Tessel::Value GetValueNoLog(std::string_view variable_name) const;
  bool ExistValue(std::string_view variable_name) const { return Find(variable_name) != nullptr; }
  // The runner's resets leave the variables alone.
  void Clear() override {}
  void ResetToDefaults() override {}
  // The running episode's variables.
  Variables::const_iterator begin() const { return variables.begin(); }
  Variables::const_iterator end() const { return variables.end(); }

  std::string GetEpisodeCode() const;
  // The value of a text that is a variable's name; any other text as it stands.
  std::string ReplaceVars(const std::string& text) const;

  // Null for the player and for a name that is not in the cast. Here and below a name may be a variable.
  std::shared_ptr<NarrativeVarTidemate> GetTidemate(const std::string& tidemate_name);
  // Sets this episode's share of the trait; earlier episodes keep theirs.
  void SetTrait(std::string_view trait_name, const std::string& tidemate_name, int value);
  void AddTrait(std::string_view trait_name, const std::string& tidemate_name, int value);
  void SetStringTrait(std::string_view trait_name, const std::string& tidemate_name, const std::string& value);
  // The card joins `cards` from the next episode on.
  std::optional<BookCharacterCard> AddCharacterCard(std::string_view pack);
  // Into `cards` at once, in place of an earlier one of that key.
  void AddBookCharacterCardToList(const std::string& character_key, std::string_view pack);

  void ToggleDebugView();
  void HideDebugView() { SetActive(rootDebugView_, false); }
  void UpdateDebugView();

  Variables history;
  Variables variables;
  Variables debug;
  OrderedMap<std::string, std::shared_ptr<NarrativeVarTidemate>> tidemates;  // by lower-case name
  OrderedMap<std::string, BookCharacterCard> cards;                          // of earlier episodes
  NarrativeCanvasParams cParams;

 private:
  const Tessel::Value* Find(std::string_view variable_name) const;
  void LoadHistory();
  bool IsSavedWithEpisode(std::string_view name) const;

  std::string TraitVariable(std::string_view trait_name, const std::string& tidemate_name) const;
  void ParseTraitChange(const std::string& key, const Tessel::Value& value);
  void ParseCardChange(const std::string& key, const Tessel::Value& value);
  void Pair(const std::string& tidemate_name, const std::string& partner, std::string_view tag);
  // Gives the partner that is left behind.
  std::optional<std::string> SetNewCouple(const std::string& tidemate_name,
                                          const std::optional<std::string>& new_couple, std::string_view tag);

  Ref<SceneObject> rootDebugView_;
  Ref<Label> debugTextView_;
};

}  // namespace tidemates
