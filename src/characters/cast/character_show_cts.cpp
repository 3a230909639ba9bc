/*
 * Builds a cut-scene from the book's own template and fills it with the character of a card.
 * `Instance` unpacks the card and calls `Begin`; the base class later calls `LoadCharacter` behind
 * the overlay, which sets the figure, then the name, then the first shot.
 */
#include "characters/cast/character_show_cts.h"

#include "core/app/app.h"
#include "engine/ui/image.h"
#include "home/catalogue/library_data.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

REGISTER_COMPONENT(CharacterShowCTS);
REGISTER_COMPONENT(CharacterShowCTS_Anim);

void CharacterShowCTS::Describe(Schema<CharacterShowCTS>& schema) {
  schema.Base<CastCutscene>();
  schema.Field("characterSpineRoot", &CharacterShowCTS::characterSpineRoot_);
  schema.Field("characterImage", &CharacterShowCTS::characterImage_);
  schema.Field("characterDress", &CharacterShowCTS::characterDress_);
}

Ref<CharacterShowCTS> CharacterShowCTS::Instance(std::string_view book_key, std::string_view pack, Action on_show,
                                                 Action on_hide, Action on_complete) {
  // Declared outside the `try` so that the handler can destroy an instance that was only half set
  // up.
  Ref<SceneObject> object;
  try {
    const LibraryData::Book* book = App::Library()->GetBook(book_key);
    if (book == nullptr) throw DataError("There is no such book");
    const Ref<SceneObject> original = ResourcesEx::LoadTemplate(book->GetPathCutscene("CharacterShow"));
    // A book without this template is an ordinary case, so it ends here without the warning given
    // for failures.
    if (!original) return nullptr;

    object = Instantiate(original);
    const auto cutscene = object->GetComponent<CharacterShowCTS>();
    // The card has to be in place before `Begin`, whose activation starts the loading that reads
    // it.
    cutscene->card_ = BookCharacterCard::CreateFromCSV(pack);
    cutscene->Begin("Runtime - CharacterShowCTS", book_key, std::move(on_show), std::move(on_hide),
                    std::move(on_complete));
    return cutscene;
  } catch (const std::exception&) {
    Log::Warning("Unable to instance CutScene Character Show: {}", pack);
    Destroy(object);
    return nullptr;
  }
}

void CharacterShowCTS::LoadCharacter() {
  const LibraryData::Book* book = App::Library()->GetBook(bookKey_);
  if (book == nullptr) return;
  const std::string folder = book->GetPathCutsceneFolder();
  // The avatar wins when the template has both a root and an image; with neither, only the name is
  // shown.
  if (characterSpineRoot_) {
    ShowAvatar(characterSpineRoot_, card_.keyName, characterDress_);
  } else if (characterImage_) {
    characterImage_->SetSprite(ResourcesEx::LoadSprite(folder + "Sprites/" + card_.keyName));
  }
  const std::string path = folder + "Names/" + card_.keyName;
  if (!ShowName(path)) Log::Warning("Not found CharacterShowCTS name: {}", path);
  // Called once the avatar can exist. With a still picture there is none, and the shot only logs
  // that it was skipped.
  PlayAnimCTS_Shot1();
}

void CharacterShowCTS_Anim::Describe(Schema<CharacterShowCTS_Anim>& schema) {
  schema.Base<CutsceneRelay>();
  // Required because the relay's methods use `cutscene_` without testing it.
  schema.Field("characterShowCTS", &CharacterShowCTS_Anim::cutscene_).Required();
}

}  // namespace tidemates
