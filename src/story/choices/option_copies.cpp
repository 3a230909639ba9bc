/*
 * Makes copies of the ordinary option buttons answer for a map or a picture choice, and clears
 * such a choice away. CopyOptionButton prepares a copy, and LayOptionOver later hides it over the
 * art that stands for it. A presenter ends either through CR_DismissPresenter after an answer, or
 * through DropPresenters without one.
 */
#include "story/choices/option_copies.h"

#include "core/screens/transition_fx.h"
#include "engine/anim/animator.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas_group.h"
#include "story/choices/graphic_buttons_manager.h"
#include "story/choices/open_villa_manager.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {

// '*' is looked for before '&', once each: "*&Pool:ana" gives both flags and "Pool:ana", while
// "&*Pool:ana" is not paid and keeps its '*'.
MarkedText::MarkedText(std::string_view marked) {
  const auto take = [&marked](char mark) {
    const bool present = marked.starts_with(mark);
    if (present) marked.remove_prefix(1);
    return present;
  };
  paid = take('*');
  important = take('&');
  text = marked;
}

Ref<NarrativeOption> CopyOptionButton(NarrativeCanvas& canvas, int index, const OptionOffer& offer,
                                      const Tessel::OptionSet::Option& option, const Tessel::SelectOption& select) {
  const Ref<NarrativeOption> original = canvas.optionsButtons.at(index);
  // The original gets the offer too, because OnSelectionClick reads the price from optionsButtons
  // and not from the copy.
  original->Setup(offer);
  const Ref<NarrativeOption> copy = Instantiate(original, canvas.optionsRoot);
  copy->Setup(offer);
  copy->SetupCallback(select, option);
  copy->SetupDestinationID(option.DestinationNode.empty() ? "" : std::string(1, option.DestinationNode.back()));
  return copy;
}

void LayOptionOver(const NarrativeOption& option, const Ref<SceneObject>& holder) {
  const Ref<SceneObject> object = option.Object();
  object->SetParent(holder);
  object->Stretch();
  object->SetScale(1);
  object->GetOrAddComponent<CanvasGroup>()->SetAlpha(0);
  // A running animator could set the alpha or scale again.
  if (const auto animator = object->GetComponent<Animator>()) animator->SetEnabled(false);
}

void DropPresenters(NarrativeCanvas& canvas) {
  for (auto* copies : {&canvas.villaOptionsButtonsList, &canvas.graphicButtonsOptionsList}) {
    for (const Ref<NarrativeOption>& copy : std::exchange(*copies, {})) {
      if (copy) Destroy(copy->Object());
    }
  }
  for (const auto& map : Scenes::FindAll<OpenVillaManager>()) Destroy(map->Object());
  for (const auto& pictures : Scenes::FindAll<GraphicButtonsManager>()) Destroy(pictures->Object());
}

// Taken by value, since the reference has to last through 1.45 seconds of waiting.
Routine CR_DismissPresenter(Ref<SceneObject> presenter) {
  co_await Wait(0.25s);
  TransitionFX::Start();
  co_await Wait(1.2s);
  TransitionFX::Stop();
  Destroy(presenter);
}

}  // namespace tidemates
