/*
 * Presents a choice from a template of the book, with one picture for each option and two confirm
 * buttons. Show checks the template and makes an instance, and Initialize lays the canvas's option
 * buttons over the pictures. The taps stay with those option buttons, whose handler calls
 * SetSelected to mark a picture and arm the confirm button that suits its price. Close bars
 * further input and starts the dismissal.
 */
#include "story/choices/graphic_buttons_manager.h"

#include "core/app/app.h"
#include "core/util/util.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "home/catalogue/book_paths.h"
#include "online/downloads/resources_ex.h"
#include "story/choices/option_copies.h"

namespace tidemates {

REGISTER_COMPONENT(GraphicOption);
REGISTER_COMPONENT(ConfirmButton);
REGISTER_COMPONENT(GraphicButtonsManager);

void GraphicOption::Describe(Schema<GraphicOption>& schema) {
  schema.Field("price", &GraphicOption::price_).Required();
  schema.Field("gemGroup", &GraphicOption::gemGroup_).Required();
  schema.Field("selected", &GraphicOption::selected_).Required();
  schema.Field("premium", &GraphicOption::premium_);
  schema.Field("premiumCheap", &GraphicOption::premiumCheap_);
  schema.Field("premiumDefault", &GraphicOption::premiumDefault_);
  schema.Field("premiumExpensive", &GraphicOption::premiumExpensive_);
  schema.Field("premiumExpensivePlus", &GraphicOption::premiumExpensivePlus_);
  schema.Field("premiumExpensivest", &GraphicOption::premiumExpensivest_);
}

void GraphicOption::Setup(const Ref<NarrativeOption>& option) {
  option_ = option;
  SetUnselected();
  SetActive(gemGroup_, option->Price > 0);
  SetActive(premium_, option->Price > 0);
  price_->SetText(Core::Util::NumberToString(option->Price));

  // Upper case makes the comparison ignore how the story wrote the type. One that matches none of
  // the four named tiers gets the default mark.
  const std::string tier = ToUpper(option->PremiumType);
  const Ref<SceneObject> shown = tier == Constants::PREMIUM_CHEAP            ? premiumCheap_
                                 : tier == Constants::PREMIUM_EXPENSIVE      ? premiumExpensive_
                                 : tier == Constants::PREMIUM_EXPENSIVE_PLUS ? premiumExpensivePlus_
                                 : tier == Constants::PREMIUM_EXPENSIVEST    ? premiumExpensivest_
                                                                             : premiumDefault_;
  for (const auto& mark :
       {premiumCheap_, premiumDefault_, premiumExpensive_, premiumExpensivePlus_, premiumExpensivest_}) {
    SetActive(mark, mark == shown);
  }
}

void GraphicOption::Mark(bool selected) {
  // The marked picture's own button is off until another is chosen, so tapping it again does
  // nothing. Pictures beyond the options never go through Setup and have no option to switch.
  if (option_) option_->GetButton()->SetEnabled(!selected);
  selected_->SetActive(selected);
}

void ConfirmButton::Describe(Schema<ConfirmButton>& schema) {
  schema.Field("button", &ConfirmButton::button_).Required();
  schema.Field("price", &ConfirmButton::price_);
}

void ConfirmButton::Enable(int price, Action on_click) {
  Object()->SetActive(true);
  button_->SetEnabled(true);
  // Enable runs on each tap of a picture. Without this the earlier handlers would stay, and one
  // click would confirm the pictures tapped before as well.
  button_->onClick.Unsubscribe(this);
  button_->onClick.Subscribe(this, std::move(on_click));
  if (price_) price_->SetText(Core::Util::NumberToString(price));
}

void GraphicButtonsManager::Describe(Schema<GraphicButtonsManager>& schema) {
  schema.Field("graphicButtons", &GraphicButtonsManager::graphicButtons_);
  schema.Field("checkoutButton", &GraphicButtonsManager::checkoutButton_).Required();
  schema.Field("selectButton", &GraphicButtonsManager::selectButton_).Required();
}

Ref<GraphicButtonsManager> GraphicButtonsManager::Show(const std::string& template_name,
                                                       const std::vector<Ref<NarrativeOption>>& options,
                                                       const Action& on_loaded) {
  const std::string path = BookResource(App::Book(), "Prefabs/GraphicButtons/").append(template_name);
  const Ref<SceneObject> layout = ResourcesEx::LoadTemplate(path);
  // The checks read the loaded template, so a failure returns before any instance exists that
  // would need removing.
  const auto original = layout ? layout->GetComponent<GraphicButtonsManager>() : nullptr;
  if (!original) {
    Log::Warning("{} - No found at <{}>", template_name, path);
    return nullptr;
  }
  if (options.size() != original->graphicButtons_.size()) {
    Log::Warning("GraphicButtons: Options and buttons don't match. Check button and options count.");
    // With three pictures, two options go ahead and the third picture is hidden, while four
    // options give null, since one could not be chosen.
    if (options.size() > original->graphicButtons_.size()) return nullptr;
  }

  const Ref<GraphicButtonsManager> presenter = Instantiate(original);
  presenter->Object()->SetName("GraphicButtonsManager");
  presenter->Initialize(options);
  // Called after Initialize, so whatever the caller has over the screen is lifted from a finished
  // layout.
  if (on_loaded) on_loaded();
  return presenter;
}

void GraphicButtonsManager::Initialize(const std::vector<Ref<NarrativeOption>>& options) {
  options_ = options;
  // Neither button can be pressed until a picture is marked, as there is no action to run yet.
  checkoutButton_->Disable();
  selectButton_->Disable();
  for (std::size_t i = 0; i < graphicButtons_.size(); ++i) {
    SetActive(graphicButtons_[i], i < options.size());
    if (i >= options.size()) continue;
    LayOptionOver(*options[i], graphicButtons_[i]->Object());
    graphicButtons_[i]->Setup(options[i]);
    // The option button is switched on last, when it already lies over its picture.
    SetActive(options[i], true);
  }
}

void GraphicButtonsManager::SetSelected(int index, Action on_click) {
  for (const Ref<GraphicOption>& picture : graphicButtons_) picture->SetUnselected();
  graphicButtons_.at(index)->SetSelected();

  // A priced option arms checkoutButton_ and a free one selectButton_, and the other is disabled.
  // Going from a picture at 15 gems to a free one therefore takes the paid action out of reach.
  const int price = options_.at(index)->Price;
  (price > 0 ? selectButton_ : checkoutButton_)->Disable();
  (price > 0 ? checkoutButton_ : selectButton_)->Enable(price, std::move(on_click));
}

void GraphicButtonsManager::Close() {
  graphicButtonsIsClosed_ = true;
  // Confirm gives up when this is already set, so a late press on the confirm button does nothing
  // during the dismissal.
  IsProcessing = true;
  StartRoutine(CR_DismissPresenter(Object()));
}

}  // namespace tidemates
