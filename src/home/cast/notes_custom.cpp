/*
 * Fills the labels of a card layout by matching the lower-cased name of each label's object to a
 * table of four texts.
 */
#include "home/cast/notes_custom.h"

#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(NotesCustom);

void NotesCustom::Init(const std::optional<BookCharacterCard>& shown) try {
  if (!shown) return;
  card = shown;
  // The names here are in lower case because the lookup below lower-cases the object's name:
  // "NameTx" finds "nametx".
  const std::map<std::string, std::string> texts = {{"nametx", App::GetTidemates()->GetInGameName(card->keyName)},
                                                    {"line0tx", card->GetLine(0)},
                                                    {"line1tx", card->GetLine(1)},
                                                    {"line2tx", card->GetLine(2)}};
  // Hidden labels are filled too, so they hold the right text when shown later.
  for (const auto& label : GetComponentsInChildren<Label>(Inactive::Include)) {
    if (const auto text = texts.find(ToLower(label->Object()->Name())); text != texts.end())
      label->SetText(text->second);
  }
} catch (const std::exception&) {
  Log::Warning("Notes Custom Error with Card Key!");
}

}  // namespace tidemates
