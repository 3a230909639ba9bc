// The screen of a picture choice: a book's template under "Prefabs/GraphicButtons/", with one picture for each option.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Label;
class NarrativeOption;

// One picture, with its price and the mark that it wears while selected.
class GraphicOption : public Component {
 public:
  static void Describe(Schema<GraphicOption>& schema);

  void Setup(const Ref<NarrativeOption>& option);
  void SetSelected() { Mark(true); }
  void SetUnselected() { Mark(false); }

 private:
  void Mark(bool selected);

  Ref<Label> price_;
  Ref<SceneObject> gemGroup_;
  Ref<SceneObject> selected_;
  Ref<SceneObject> premium_;
  Ref<SceneObject> premiumCheap_, premiumDefault_, premiumExpensive_, premiumExpensivePlus_, premiumExpensivest_;
  Ref<NarrativeOption> option_;
};

class ConfirmButton : public Component {
 public:
  static void Describe(Schema<ConfirmButton>& schema);

  void Enable(int price, Action on_click);
  void Disable() { Object()->SetActive(false); }

 private:
  Ref<Button> button_;
  Ref<Label> price_;  // may be left out
};

class GraphicButtonsManager : public Component {
 public:
  static void Describe(Schema<GraphicButtonsManager>& schema);

  // Takes the option buttons over. Empty, with a warning, when the template is missing or has too few pictures.
  static Ref<GraphicButtonsManager> Show(const std::string& template_name,
                                         const std::vector<Ref<NarrativeOption>>& options, const Action& on_loaded);

  // Marks one picture, and offers the confirm button that fits its price.
  void SetSelected(int index, Action on_click);
  void Close();
  bool IsClosed() const { return graphicButtonsIsClosed_; }

  bool IsProcessing = false;  // a confirmation is being handled

 private:
  void Initialize(const std::vector<Ref<NarrativeOption>>& options);

  std::vector<Ref<GraphicOption>> graphicButtons_;
  Ref<ConfirmButton> checkoutButton_;
  Ref<ConfirmButton> selectButton_;
  std::vector<Ref<NarrativeOption>> options_;
  bool graphicButtonsIsClosed_ = false;
};

}  // namespace tidemates
