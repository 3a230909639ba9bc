// The map and the picture choice lay copies of the ordinary option buttons over art of their own.
#pragma once

#include "story/player/narrative_option.h"

namespace tidemates {

class NarrativeCanvas;

// An option's text without its leading marks.
struct MarkedText {
  explicit MarkedText(std::string_view marked);

  bool paid = false;       // '*'
  bool important = false;  // '&'
  std::string text;
};

// Sets ordinary button `index` up with the offer, and gives an inactive copy of it that answers with `option`.
Ref<NarrativeOption> CopyOptionButton(NarrativeCanvas& canvas, int index, const OptionOffer& offer,
                                      const Tessel::OptionSet::Option& option, const Tessel::SelectOption& select);

// Makes the button cover `holder` unseen; it still takes taps.
void LayOptionOver(const NarrativeOption& option, const Ref<SceneObject>& holder);

// Covers the screen, and destroys the presenter beneath the cover.
Routine CR_DismissPresenter(Ref<SceneObject> presenter);

// Takes an open map or picture choice away unanswered, for a restart.
void DropPresenters(NarrativeCanvas& canvas);

}  // namespace tidemates
