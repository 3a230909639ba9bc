// The chooser of a QA save slot in the story scene. It asks the questions; its opener saves and loads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class CanvasGroup;
class Label;
struct AutosaveVerdict;

class NarrativeCanvas_SaveGameSelector : public Component {
 public:
  using Callback = std::function<void(int slot, const std::string& name)>;
  using Validator = std::function<AutosaveVerdict(int slot)>;

  static void Describe(Schema<NarrativeCanvas_SaveGameSelector>& schema);

  // Only loading asks the validator.
  void Open(Callback callback, bool save, Validator validator = {});
  void Close() { SetShown(false); }
  void PopulateSlots();
  void onSaveGameSelected(int index);

 private:
  void OnStarted() override { Close(); }

  void SetShown(bool shown);
  void AskForName(int index);
  void Load(int index, const std::string& name);

  std::vector<Ref<Label>> dateLabels_, nameLabels_;  // One of each for a slot.
  Ref<CanvasGroup> canvasGroup_;
  Ref<SceneObject> saveCaption_, loadCaption_;
  bool saveMode_ = false;
  Callback selectedCallback_;
  Validator selectedValidator_;
};

}  // namespace tidemates
