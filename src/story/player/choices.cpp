// A set of options as buttons: offering, paying for and reporting a choice.
#include "characters/cast/scene_skin_manager.h"
#include "characters/wardrobe/wardrobe_keys.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "integrations/analytics/message_broker.h"
#include "integrations/attribution/apps_flyer_wrapper.h"
#include "story/choices/graphic_buttons.h"
#include "story/choices/villa_options.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_option.h"
#include "story/player/story_commands.h"
#include "story/player/talk.h"
#include "story/runner/dialogue_runner.h"
#include "story/stage/wardrobe_commands.h"

namespace tidemates {
namespace {

// Begins with '*' itself, so Offer has to look for it before the plain premium mark.
constexpr std::string_view kTryOutfitMark = "*TRYOUTFIT*";
constexpr std::size_t kCrowdedSet = 5;
constexpr Seconds kSelectionTime = 1.25s;

// Prices the options of one set in order. What a try-on option finds out holds for those after it.
class OptionPricer {
 public:
  explicit OptionPricer(NarrativeCanvas& canvas) : canvas_(canvas) {}

  // Takes the markers off `text`.
  OptionOffer Offer(const Tessel::OptionSet::Option& option, std::string& text) {
    // Call it once for each option and in order, as PremiumOffer takes the next price type from
    // the canvas. "*TRYOUTFIT* Red" becomes "Red" and "*Kiss" becomes "Kiss"; a lone "*" keeps its
    // text and is priced as premium all the same.
    OptionOffer offer;
    if (text.starts_with(kTryOutfitMark)) {
      text = Trim(text.substr(kTryOutfitMark.size()));
      offer = TryOutfitOffer();
    } else if (text.starts_with('*')) {
      if (text.size() > 1) text.erase(0, 1);
      offer = PremiumOffer(option);
    }
    // The type decides, not the price: a try-on option at price 0 counts as premium through
    // "DUMMY".
    anyPremium_ |= !offer.premiumType.empty();
    // These flags stay up once raised. If the second of three options finds the outfit to be a
    // gift, the second and third are marked free and the first is not.
    offer.isPremiumFree = outfitIsGift_;
    offer.showGemsCost = showsCost_;
    return offer;
  }

  bool AnyPremium() const { return anyPremium_; }

 private:
  OptionOffer TryOutfitOffer() {
    const int price = GetTryOutfitPrice();
    const auto& outfit = SceneSkinManager::GetTryPremiumOutfit();
    const std::string book = App::Book();
    // The outfit is tested before it is read. A gift needs a price of 0, an outfit not yet owned
    // and an episode that the config allows; then the option group decides between the pop-up and
    // showing the cost, and in another group neither flag is raised.
    if (price == 0 && outfit && !App::Game()->ClosetItem_Owned(outfit->section, outfit->value) &&
        Config::GetFreeOutfitEpisodeList(book, App::Game()->PlayingEpisode())) {
      if (Config::IsOptionListedInOutFitPopUpTrigger(book, canvas_.currentOptionGroup)) {
        outfitIsGift_ = true;
        OutFitPopUpAlert();
      } else if (Config::IsOptionListedInOutFitPopUpRetryTrigger(book, canvas_.currentOptionGroup)) {
        showsCost_ = true;
      }
    }
    return {.price = price, .premiumType = "DUMMY", .isPurchasingTryOutfit = true};
  }

  OptionOffer PremiumOffer(const Tessel::OptionSet::Option& option) {
    // An option bought before costs 0, but still takes its price type, so that the options after
    // it get theirs. The price is worked out before TakePriceType shortens the list. Bought
    // without a type, it is given "DEFAULT" and so still counts as premium.
    const bool bought = App::Game()->HasPurchasedOption(NarrativeCanvas::sharedParams, canvas_.PurchaseKey(option));
    const int price = bought ? 0 : Config::PremiumOptionPrice(canvas_.currentOptionPrices);
    const std::string type = canvas_.TakePriceType();
    return {.price = price, .premiumType = type.empty() && bought ? "DEFAULT" : type};
  }

  NarrativeCanvas& canvas_;
  bool anyPremium_ = false;
  bool outfitIsGift_ = false;
  bool showsCost_ = false;
};

// The step sent is the one after the landmark: 14 sends step 015. At landmarks other than 14, 17
// and 19 nothing is sent.
void ReportTutorialChoice() {
  using enum FTUE_Steps;
  const int landmark = App::Game()->FTUE_Landmark();
  if (landmark == 14) Analytics::Send_FTUE(STEP_015_CHOOSE_ANSWER);
  if (landmark == 17) Analytics::Send_FTUE(STEP_018_CHOOSE_ANSWER2);
  if (landmark == 19) Analytics::Send_FTUE(STEP_020_CHOOSE_ANSWER3);
}

// A selection goes on whatever fails on the way.
void LoggingFailure(auto step) {
  try {
    step();
  } catch (const std::exception& error) {
    Log::Error("EXCEPTION: NarrativeCanvas has encountered an exception: {}. ", error.what());
  }
}

void Command_OptionGroup(NarrativeCanvas& canvas, const Words& words) {
  if (words.size() > 1) Log::Warning("OPTION GROUP: Too many parameters, should be 1");
  // A new group drops the prices of the one before, so optionPrices has to follow optionGroup in
  // the script.
  canvas.currentOptionPrices.clear();
  canvas.currentOptionGroup = words.empty() ? "" : words.front();
}

void Command_OptionPrices(NarrativeCanvas& canvas, const Words& prices) {
  if (!prices.empty()) canvas.currentOptionPrices.assign(prices.begin(), prices.end());
}

const StoryCommands kCommands{{"optionGroup", Command_OptionGroup}, {"optionPrices", Command_OptionPrices}};

}  // namespace

void NarrativeCanvas::RunOptions(const Tessel::OptionSet& options, const Tessel::ILineLocalisationProvider&,
                                 Tessel::SelectOption select) {
  // With both flags up the map wins. GetOption tests them in the same order and must go on doing
  // so, or a tap would find another list's button.
  if (openVilla) {
    StartRoutine(CR_DoRunVillaOptions(*this, options, std::move(select)));
  } else if (graphicButtons) {
    StartRoutine(CR_GraphicButtons(*this, options, std::move(select)));
  } else {
    StartRoutine(CR_DoRunOptions(options, std::move(select)));
  }
}

void NarrativeCanvas::ClearForOptions(const Tessel::OptionSet& options) {
  if (options.Options.size() > optionsButtons.size()) {
    Log::Warning(
        "There are more options to present than there are buttons to present them in. This will cause problems.");
  }
  if (currentGroup) SetActive(currentGroup->continueItem, false);
  SetActive(clickScreen, false);
  HideOptionButtons();
}

void NarrativeCanvas::HideOptionButtons() {
  for (const auto& button : optionsButtons) SetActive(button, false);
}

std::string NarrativeCanvas::PurchaseKey(const Tessel::OptionSet::Option& option) const {
  // Asked for when an option is priced and recorded when it is paid, so both sides must build it
  // alike: group "date" with ID 2 gives "date_2".
  return fmt::format("{}_{}", currentOptionGroup, option.ID);
}

std::string NarrativeCanvas::TakePriceType() {
  // Each call uses up one type: from {"A", "B"} come "A", then "B", then an empty string.
  if (currentOptionPrices.empty()) return {};
  std::string type = std::move(currentOptionPrices.front());
  currentOptionPrices.pop_front();
  return type;
}

Routine NarrativeCanvas::CR_DoRunOptions(Tessel::OptionSet options, Tessel::SelectOption select) {
  const std::string node = tesselRunner->CurrentNodeName().value_or("");
  // Counts the sets met in a row within one node: two in node A give 1 and 2, and the first in B
  // gives 1 again. It comes before the playback test, so replayed sets are counted too.
  group = std::exchange(lastNode, node) == node ? group + 1 : 1;
  ClearForOptions(options);
  waitingForOptionSelection = !RuntimeProgress_IsPlayingOptions(options, select);
  if (!waitingForOptionSelection) co_return;

  if (options.Options.size() >= kCrowdedSet) {  // So many buttons reach up over the bubbles.
    if (currentGroup) currentGroup->ShowText(false);
    groupPlayer->ShowText(false);
    groupPlayer->ShowThinkingBubble(false);
  }

  OptionPricer pricer(*this);
  const std::size_t shown = std::min(options.Options.size(), optionsButtons.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& option = options.Options[i];
    const Ref<NarrativeOption> button = optionsButtons[i];
    std::string text = TextOf(option.Line);
    button->Setup(pricer.Offer(option, text));
    button->SetupCallback(select, option);
    button->SetupDestinationID(option.DestinationNode.empty() ? "" : std::string(1, option.DestinationNode.back()));
    // Taps are held off until the last button is up; the loop below connects them.
    button->SetClickable(nullptr);
    button->SetText(GetTextByGenre(ReplaceVars(text)));
    // Three options take 2 x 0.15 = 0.3 seconds to appear, and five take 4 x 0.075 = 0.3.
    if (i > 0) co_await Wait(options.Options.size() <= 3 ? 0.15s : 0.075s);
    button->Object()->SetActive(true);
  }
  for (std::size_t i = shown; i < options.Options.size(); ++i) Log::Error("Overflow in Option Numbers {}", i);

  for (std::size_t i = 0; i < shown; ++i) {
    optionsButtons[i]->SetClickable(
        Owned(this, [this, i, key = PurchaseKey(options.Options[i])] { OnSelectionClick(static_cast<int>(i), key); }));
  }
  Analytics::Send_FTUEEvent_ChoiceShown(currentOptionGroup, group, pricer.AnyPremium());
}

Ref<NarrativeOption> NarrativeCanvas::GetOption(int index) const {
  const auto& buttons = openVilla        ? villaOptionsButtonsList
                        : graphicButtons ? graphicButtonsOptionsList
                                         : optionsButtons;
  return index >= 0 && index < std::ssize(buttons) ? buttons[index] : nullptr;
}

void NarrativeCanvas::OnSelectionClick(int index, const std::string& option_id, const Action& on_selected) {
  ReportTutorialChoice();
  AudioManager::Play("Ui_Tap_Narrative");

  // Read from the ordinary button even for a map, which is why CopyOptionButton gives both the
  // same offer.
  const NarrativeOption& option = *optionsButtons.at(index);
  const int price = option.Price;
  const bool buys_outfit = option.IsPurchasingTryOutfit();
  const int choice = ChoiceStringToInt(option.DestinationID());
  const std::string shown = GetShownChoices(optionsButtons);
  // A free option is settled at once; a paid one waits for TryConsumeGems to call back, and until
  // then nothing is selected. On both paths on_selected comes after the analytics, because for a
  // map it lowers openVilla.
  if (price <= 0) {
    AnalyticsChoiceSelection(index, choice, shown, 0);
    if (buys_outfit) ApplyTryOutfit(price);
    StartRoutine(CR_ClickSelectionOK(index));
    if (on_selected) on_selected();
    return;
  }

  const std::string tag =
      buys_outfit && !tryOutFitDress.empty() ? "NARRATIVE_" + tryOutFitDress : ChoiceIdentifier(index);
  if (Constants::VERBOSE()) Log::Info("--- analyticsTag: {}", tag);
  App::Game()->TryConsumeGems(price, tag, "narrative_gems", Owned(this, [=, this] {
                                StartRoutine(CR_ClickSelectionOK(index));
                                if (buys_outfit) {
                                  ApplyTryOutfit(price);
                                } else {
                                  // Recorded before Save, so that the purchase is in what is
                                  // saved. A caller that passes no id, as the map does, leaves no
                                  // record of the purchase.
                                  if (!option_id.empty()) App::Game()->SetOptionPurchased(sharedParams, option_id);
                                  App::Game()->Save();
                                }
                                AnalyticsChoiceSelection(index, choice, shown, price);
                                if (on_selected) on_selected();
                              }));
}

Routine NarrativeCanvas::CR_ClickSelectionOK(int index) {
  const Ref<NarrativeOption> option = GetOption(index);
  Log::Info("▶️ SELECT {}OPTION [#{}: {}]", option->IsPurchasingTryOutfit() ? "OUTFIT PURCHASE " : "", index,
            option->RawText);
  // The map's buttons do not outlast the wait.
  const Tessel::SelectOption select = option->cb_selectOption;
  const int id = option->cb_optionString.ID;
  OnSelectedOption(index, option);

  co_await Wait(kSelectionTime);
  HideOptionButtons();
  // Lowered before select, since the answer may bring on the next set, which raises it again.
  waitingForOptionSelection = false;
  select(id);
}

void NarrativeCanvas::OnSelectedOption(int index, const Ref<NarrativeOption>& option) {
  // A throw skips the rest of this step, but the buttons below are still switched off. The choice
  // is registered before the save so that the file includes it.
  LoggingFailure([&] {
    if (!tv_avatar_name.empty() && tvHasBeenActiveInSession) {
      App::Game()->SetTVIsEnable(App::Book(), true, tv_avatar_name, EnumName(tv_avatar_expression),
                                 EnumName(tv_avatar_dress));
    }
    OnRegisterRuntimeProgress(option->cb_optionString.Line, option->Text->Text(), index);
    RuntimeProgress_Save(GetAutoSaveName());
    prevSelectedOption = std::to_string(index);
    prevSelectedtext = option->Text->Text();
  });

  for (const auto& button : optionsButtons) {
    button->PlayExitAnim(button == option);
    button->DisableClickable();
  }
  // A copy from a map or picture choice is not among the ordinary buttons, and then the player's
  // bubble is left alone.
  if (std::ranges::count(optionsButtons, option) == 0) return;
  LoggingFailure([&] {
    const TalkHeader header = ParseTidemateTalkHeader(option->PlayerTag);
    groupPlayer->ShowTalk(false);
    groupPlayer->SetTidemateExpression(header.expression.empty() ? "idle" : header.expression, header.thinking);
  });
}

std::string NarrativeCanvas::GetShownChoices(const std::vector<Ref<NarrativeOption>>& options) {
  std::vector<std::string> ids;
  for (const auto& option : options) {
    // IDs 1, 2 and 3 give "1,2,3". Hidden buttons are left out, and an option without a
    // destination adds an empty entry.
    if (option && option->ActiveAndEnabled()) ids.push_back(option->DestinationID());
  }
  return Join(ids, ",");
}

int NarrativeCanvas::ChoiceStringToInt(const std::string& text) { return ParseInt(text).value_or(0); }

std::string NarrativeCanvas::ChoiceIdentifier(int index) const {
  const auto node = tesselRunner->CurrentNodeName();
  if (currentOptionGroup.empty() && !node) return {};
  // Book 1, volume 2, episode 3 and index 0 in group "date" give "S01_V02_E03_CHOICE00001_date".
  // Without a group the node and its count step in, as in "Start_group_2".
  return fmt::format("S{:02}_V{:02}_E{:02}_CHOICE{:05}_{}", sharedParams.bookID, sharedParams.volumeIDSN2,
                     sharedParams.episodeInVol, index + 1,
                     currentOptionGroup.empty() ? fmt::format("{}_group_{}", *node, group) : currentOptionGroup);
}

void NarrativeCanvas::AnalyticsChoiceSelection(int index, int choice, const std::string& shown_choices,
                                               int price) const {
  // Choices on the map are not reported. Beyond this, the broker is told even without an
  // identifier, while the attribution calls need one.
  if (openVilla) return;
  const std::string id = ChoiceIdentifier(index);
  if (price > 0 && !id.empty()) AppsFlyerWrapper::Send_ChoiceGemsSpent(id, price);

  using namespace Kestrelle::Comms;
  MessageBroker::SendMessage(
      MSG_AnalyticsSelectChoice(MSGLibrary::SELECT_CHOICE, tesselRunner->CurrentNodeName().value_or(""), group,
                                currentOptionGroup, choice, shown_choices, sharedParams.variant, price));

  if (!id.empty()) AppsFlyerWrapper::Send_ChoiceSelected(id);
}

}  // namespace tidemates
