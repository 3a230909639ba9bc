// A control that shows one of several texts and opens a list to choose another.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace tidemates {

class Label;
class ScrollView;
class Toggle;

// The root of a drop-down's list template. It covers the screen, and a tap beside its panel closes it.
class DropdownList final : public Component, public PointerClickHandler {
 public:
  static void Describe(Schema<DropdownList>& schema);

  // Opens below `beside`, or above it when there is more room there.
  void Open(const SceneObject& beside, const std::vector<std::string>& options, int chosen);

  // Raised with the index that was tapped, or with nothing for a tap beside the panel.
  Event<std::optional<int>> onClosing;

 private:
  void OnPointerClick(const PointerEvent& event) override;
  void PlacePanel(const SceneObject& beside);
  Routine CR_Unfold();

  Ref<ScrollView> panel_;
  // An inactive row in the panel's content, copied for each option; the first label below it gets the text.
  Ref<Toggle> item_;
};

class Dropdown : public Control, public PointerClickHandler {
 public:
  static void Describe(Schema<Dropdown>& schema);

  Dropdown() : Control(0.98f) {}

  const std::vector<std::string>& Options() const { return options_; }
  // These raise nothing; the value is kept within the new options.
  void SetOptions(std::vector<std::string> options);

  // The index of the chosen option; 0 when there are none.
  int Value() const { return value_; }
  // Empty when there are no options.
  std::string ChosenText() const;
  // The value is kept within the options. A change raises `onValueChanged`.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);

  bool IsOpen() const { return bool(open_list_); }
  void Show();
  void Hide();

  BoundEvent<int> onValueChanged;

 protected:
  void OnCreated() override { SetValueWithoutNotify(value_); }
  void OnDisabled() override;

 private:
  void OnPointerClick(const PointerEvent& event) override;

  std::vector<std::string> options_;
  int value_ = 0;
  Ref<Label> caption_;
  // The path of a template whose root has a `DropdownList`.
  std::string list_ = "ui/DropdownList";

  Ref<SceneObject> open_list_;
};

}  // namespace tidemates
