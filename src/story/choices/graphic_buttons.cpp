/*
 * Runs a choice shown as pictures, from the story command to the selected option. The command
 * stores a template name and raises a flag on the canvas; CR_GraphicButtons then makes the options
 * and shows the presenter, or falls back to ordinary buttons. A tap on a picture hands Confirm to
 * the presenter's button, and Confirm takes the gems if there is a price before the story
 * continues. The steps share the canvas's PictureChoice state and its graphicButtonsOptionsList,
 * whose order gives the index they pass along.
 */
#include "story/choices/graphic_buttons.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/config/config.h"
#include "core/screens/transition_fx.h"
#include "core/state/game.h"
#include "story/choices/graphic_buttons_manager.h"
#include "story/choices/option_copies.h"
#include "story/player/narrative_canvas.h"
#include "story/player/story_commands.h"
#include "story/runner/dialogue_runner.h"

namespace tidemates {
namespace {

struct PictureChoice {
  std::string templateName;
  Ref<GraphicButtonsManager> graphicButtonsManager;
};

void Command_GraphicButtons(NarrativeCanvas& canvas, const Words& words) {
  if (canvas.IsReplaying()) return;
  const std::string name = words.empty() ? "GraphicButtonsTemplate" : words.front();
  Log::Info("<color=orange><b>GRAPHICS BUTTONS</b></color> {}", name);
  canvas.State<PictureChoice>().templateName = name;
  canvas.graphicButtons = true;
}

void Close(NarrativeCanvas& canvas) {
  if (const auto presenter = canvas.State<PictureChoice>().graphicButtonsManager) presenter->Close();
  canvas.graphicButtons = false;
}

Routine CR_ClickContinueGraphicButton(NarrativeCanvas& canvas, int index) {
  const Ref<NarrativeOption> option = canvas.graphicButtonsOptionsList.at(index);
  // The callback and the id are taken before the wait, so that nothing after it has to reach into
  // the option.
  const Tessel::SelectOption select = option->cb_selectOption;
  const int id = option->cb_optionString.ID;
  Log::Info("▶️ SELECT OPTION [#{}: {}]", index, option->RawText);
  canvas.OnSelectedOption(index, option);
  Close(canvas);

  co_await Wait(0.5s);
  canvas.HideOptionButtons();
  // Cleared before the callback, so that a next choice which raises it during that call is not
  // undone.
  canvas.waitingForOptionSelection = false;
  select(id);
}

void Confirm(NarrativeCanvas& canvas, int index, const std::string& option_id) {
  const Ref<GraphicButtonsManager> presenter = canvas.State<PictureChoice>().graphicButtonsManager;
  // Lets one confirmation through at a time. The flag stays up once the choice succeeds, and is
  // lowered when the gems are not spent, so the player can try again.
  if (std::exchange(presenter->IsProcessing, true)) return;
  AudioManager::Play("Ui_Tap_Narrative");

  const NarrativeOption& option = *canvas.graphicButtonsOptionsList.at(index);
  const int price = std::max(option.Price, 0);
  // The choice and the options shown are captured now, because for a priced option the report
  // waits until the gems are paid.
  const auto report = [&canvas, index, price, choice = NarrativeCanvas::ChoiceStringToInt(option.DestinationID()),
                       shown = NarrativeCanvas::GetShownChoices(canvas.graphicButtonsOptionsList)] {
    canvas.AnalyticsChoiceSelection(index, choice, shown, price);
  };
  Log::Info("OnGraphicButtonSelection EXEC {}, ClickRun:{}", price == 0 ? "Free" : "Priced", index);
  if (price == 0) {
    report();
    canvas.StartRoutine(CR_ClickContinueGraphicButton(canvas, index));
    return;
  }

  const auto on_paid = [&canvas, index, option_id, report] {
    canvas.StartRoutine(CR_ClickContinueGraphicButton(canvas, index));
    // MakeOption looks this record up by the same key, so an option once paid for is free when the
    // choice comes round again.
    App::Game()->SetOptionPurchased(NarrativeCanvas::sharedParams, option_id);
    App::Game()->Save();
    report();
  };
  App::Game()->TryConsumeGems(price, canvas.ChoiceIdentifier(index), "narrative_choice_gems", Owned(&canvas, on_paid),
                              Owned(presenter, [presenter] { presenter->IsProcessing = false; }));
}

void OnGraphicButtonSelectionClick(NarrativeCanvas& canvas, int index, const std::string& option_id) {
  const Ref<GraphicButtonsManager> presenter = canvas.State<PictureChoice>().graphicButtonsManager;
  // A tap can still arrive while the presenter is being dismissed, or when there is none.
  if (!presenter || presenter->IsClosed()) return;
  Log::Info("GraphicButton.Define:{} {}", index, option_id);
  presenter->SetSelected(index, Owned(&canvas, [&canvas, index, option_id] { Confirm(canvas, index, option_id); }));
}

Ref<NarrativeOption> MakeOption(NarrativeCanvas& canvas, int index, const Tessel::OptionSet::Option& option,
                                const Tessel::SelectOption& select) {
  const MarkedText marked(canvas.TextOf(option.Line));
  const std::string option_id = canvas.PurchaseKey(option);
  OptionOffer offer;
  // An unmarked line keeps the default offer. A marked one that was bought costs 0 but still takes
  // its price type.
  if (marked.paid) {
    const bool bought = App::Game()->HasPurchasedOption(NarrativeCanvas::sharedParams, option_id);
    offer.price = bought ? 0 : Config::PremiumOptionPrice(canvas.currentOptionPrices);
    offer.premiumType = canvas.TakePriceType();
  }
  const Ref<NarrativeOption> button = CopyOptionButton(canvas, index, offer, option, select);
  button->SetText(marked.text);
  button->SetClickable(
      Owned(&canvas, [&canvas, index, option_id] { OnGraphicButtonSelectionClick(canvas, index, option_id); }));
  return button;
}

const StoryCommands kCommands{{"graphicButtons", Command_GraphicButtons}};

}  // namespace

Routine CR_GraphicButtons(NarrativeCanvas& canvas, Tessel::OptionSet options, Tessel::SelectOption select) {
  canvas.ClearForOptions(options);
  TransitionFX::Start();
  canvas.waitingForOptionSelection = true;

  const auto prices = canvas.currentOptionPrices;
  std::vector<Ref<NarrativeOption>>& buttons = canvas.graphicButtonsOptionsList;
  buttons.clear();
  // Options beyond the number of optionsButtons on the canvas are left out.
  for (int i = 0; i < std::min(std::ssize(options.Options), std::ssize(canvas.optionsButtons)); ++i) {
    buttons.push_back(MakeOption(canvas, i, options.Options[i], select));
  }
  PictureChoice& choice = canvas.State<PictureChoice>();
  // Show calls TransitionFX::Stop itself when it succeeds. On null it has not, so the fallback
  // below does.
  choice.graphicButtonsManager = GraphicButtonsManager::Show(choice.templateName, buttons, TransitionFX::Stop);
  if (choice.graphicButtonsManager) co_return;

  TransitionFX::Stop();
  // The list is emptied before its buttons are destroyed, so the ordinary buttons don't start with
  // dead entries in it.
  for (const Ref<NarrativeOption>& button : std::exchange(buttons, {})) Destroy(button->Object());
  // Puts back the prices saved before the options were made, so the ordinary buttons are priced
  // from the same start.
  canvas.currentOptionPrices = prices;
  canvas.graphicButtons = false;
  canvas.RunOptions(options, *canvas.tesselRunner, std::move(select));
}

}  // namespace tidemates
