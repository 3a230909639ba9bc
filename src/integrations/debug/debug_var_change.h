// The developer panel that sets a story variable of the running episode to a value from the book's list,
// "debugVarInfo.json".
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

namespace Tessel {
class DialogueRunner;
}
class Dropdown;
class Label;
class NarrativeCanvas;

enum class VariablesValidatorType { numberData = 0, stringData = 1, boolData = 2, variableData = 3 };
ENUM_NAMES(VariablesValidatorType, numberData, stringData, boolData, variableData)

class DebugVarChange : public Component {
 public:
  struct VariablesValidatorData {
    static void Describe(Schema<VariablesValidatorData>& schema);
    // An unknown number is `stringData`.
    VariablesValidatorType Type() const;

    std::string name;
    int type = 0;
    std::vector<std::string> values;  // A truth value needs none.
  };

  struct VariablesValidator {
    static void Describe(Schema<VariablesValidator>& schema);

    std::string episode;
    std::vector<VariablesValidatorData> variables;
  };

  struct EpisodesVariablesValidator {
    static void Describe(Schema<EpisodesVariablesValidator>& schema);

    std::vector<VariablesValidator> episodes;
  };

  static void Describe(Schema<DebugVarChange>& schema);

  // Reads the downloaded list, else the one that came with book number `book`, and selects the episode `level_id`.
  void Init(int book, int level_id, const std::string& downloaded_debug_var_info);
  void ChangeEpisode() { LoadNamesInEpisode(); }
  void ChangeName() { LoadValueInEpisode(); }
  // `save_data` changes only the status line.
  void Save(bool save_data);
  void Close();

 private:
  void ImportVariablesJson(int book, const std::string& downloaded);
  void LoadNamesInEpisode();
  void LoadValueInEpisode();
  // Both are null when there is none.
  const VariablesValidator* ChosenEpisode() const;
  const VariablesValidatorData* ChosenVariable() const;

  Ref<Dropdown> episodeDropdown_, nameDropdown_, valueDropdown_;
  Ref<Label> console_;
  std::string path_ = "Books/BooksData/sunmere_";
  EpisodesVariablesValidator data_;
  Ref<Tessel::DialogueRunner> tesselRunner_;
  Ref<NarrativeCanvas> narrativeCanvas_;
};

}  // namespace tidemates
