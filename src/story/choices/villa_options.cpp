/*
 * Runs a choice on the map from the command to the answer. Command_OpenVilla notes the time,
 * tutorial and variant in the canvas's state and raises openVilla, which makes the next RunOptions
 * start CR_DoRunVillaOptions. That routine copies the buttons and opens the map with them. A tap
 * goes through the canvas's OnSelectionClick, and its callback closes the map and lowers the flag.
 */
#include "story/choices/villa_options.h"

#include "core/config/config.h"
#include "core/screens/transition_fx.h"
#include "engine/base/strings.h"
#include "story/choices/open_villa_manager.h"
#include "story/choices/option_copies.h"
#include "story/player/narrative_canvas.h"
#include "story/player/story_commands.h"

namespace tidemates {
namespace {

constexpr char kMainMap[] = "Villa";
constexpr char kAnnexMap[] = "openAnnex";

struct VillaRequest {
  std::string openAnnex = kMainMap;  // the variant, which outlasts its choice
  std::string villaTime = "day";
  std::string villaTutorial = "false";
  std::vector<bool> villaOptionsImportantList;
};

void Command_OpenVilla(NarrativeCanvas& canvas, const Words& words) {
  VillaRequest& request = canvas.State<VillaRequest>();
  // Up to two words bring the main map back, and a third word other than "openAnnex" leaves the
  // variant as it was. A replay sets the variant as well, but raises no flag.
  if (words.size() <= 2) {
    request.openAnnex = kMainMap;
  } else if (words[2] == kAnnexMap) {
    request.openAnnex = kAnnexMap;
  }
  if (canvas.IsReplaying()) return;

  const std::string time = words.empty() ? "" : words[0];
  request.villaTutorial = words.size() > 1 ? words[1] : "false";
  request.villaTime = Contains(time, "night") ? "night" : "day";
  Log::Info("<color=orange><b>OPEN VILLA</b></color> {}", time);
  canvas.openVilla = true;
}

// The map stays open until the option is paid for.
void OnSelectionVillaClick(NarrativeCanvas& canvas, int index) {
  const Ref<OpenVillaManager> map = canvas.villaOptionsButtonsList.at(index)->GetComponentInParent<OpenVillaManager>();
  // A tap on a map that is already closing must not pay again.
  if (!map || map->IsClosed()) return;
  // The empty id keeps a paid place from being recorded as bought. openVilla is lowered in the
  // callback, after AnalyticsChoiceSelection, which must still see it raised.
  canvas.OnSelectionClick(index, {}, [&canvas, map, index] {
    map->Close(index);
    canvas.openVilla = false;
  });
}

const StoryCommands kCommands{{"openVilla", Command_OpenVilla}};

}  // namespace

Routine CR_DoRunVillaOptions(NarrativeCanvas& canvas, Tessel::OptionSet options, Tessel::SelectOption select) {
  VillaRequest& request = canvas.State<VillaRequest>();
  canvas.ClearForOptions(options);
  TransitionFX::Start();
  canvas.waitingForOptionSelection = true;
  canvas.villaOptionsButtonsList.clear();
  request.villaOptionsImportantList.clear();

  for (int i = 0; i < std::min(std::ssize(options.Options), std::ssize(canvas.optionsButtons)); ++i) {
    const MarkedText marked(canvas.TextOf(options.Options[i].Line));
    OptionOffer offer;
    if (marked.paid) {
      offer.price = Config::PremiumOptionPrice(canvas.currentOptionPrices);
      offer.premiumType = canvas.TakePriceType();
    }
    const Ref<NarrativeOption> button = CopyOptionButton(canvas, i, offer, options.Options[i], select);
    button->SetClickable(Owned(&canvas, [&canvas, i] { OnSelectionVillaClick(canvas, i); }));
    button->SetText(canvas.GetTextByGenre(canvas.ReplaceVars(marked.text)));
    canvas.villaOptionsButtonsList.push_back(button);
    request.villaOptionsImportantList.push_back(marked.important);
    if (i > 0) co_await Wait(0.15s);
  }
  // Stop is handed over as on_loaded: the cover lifts when the map is laid out.
  OpenVillaManager::Show(canvas.villaOptionsButtonsList, request.villaOptionsImportantList, request.villaTime,
                         request.villaTutorial, TransitionFX::Stop, request.openAnnex);
}

}  // namespace tidemates
