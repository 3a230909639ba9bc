// A cut-scene that presents the character of a card, as an avatar or as a still picture. It exists only in a book that
// has a template for it, and does not count as meeting the character.
#pragma once

#include "characters/cast/cast_cutscene.h"
#include "home/catalogue/book_character_card.h"

namespace tidemates {

class CharacterShowCTS final : public CastCutscene {
 public:
  static void Describe(Schema<CharacterShowCTS>& schema);

  // `pack` is the card's packed form. Empty, with no callback run, when nothing can be played.
  static Ref<CharacterShowCTS> Instance(std::string_view book_key, std::string_view pack, Action on_show,
                                        Action on_hide, Action on_complete);

 private:
  void LoadCharacter() override;

  BookCharacterCard card_;
  Ref<SceneObject> characterSpineRoot_;
  Ref<Image> characterImage_;
  AvatarDress characterDress_ = AvatarDress::PARTYWEAR;
};

class CharacterShowCTS_Anim final : public CutsceneRelay {
 public:
  static void Describe(Schema<CharacterShowCTS_Anim>& schema);
};

}  // namespace tidemates
