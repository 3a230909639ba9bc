// The bio view of the cast page: one member's avatar, card and couple, above a strip of all the members met.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "home/cast/couple_view.h"
#include "home/catalogue/character_card_table.h"

namespace tidemates {

class AutofocusScroll;

// The path of one of the templates that a book brings for its cast page.
std::string CastTemplatePath(std::string_view book, std::string_view name);
// As the first child of `parent`; empty when there is no such template.
Ref<SceneObject> InstantiateBehind(std::string_view path, const Ref<SceneObject>& parent);

class CharactersPageBio : public Component {
 public:
  static void Describe(Schema<CharactersPageBio>& schema);
  static bool IsCharacterUnknown(std::string_view character) { return character == "_unknown"; }

  // For the preview's book.
  void Load();
  bool HasCard(const std::string& character) const;
  // Does nothing for a member without a card.
  void Select(const std::string& character, bool do_auto_focus, bool sound);
  void ClearCache();

  Color GetNextGradientBgSprite();
  // Empty for a portrait without one.
  Ref<SceneObject> ShadowRC(const std::string& character) const;

 private:
  void OnDisabled() override { ClearCache(); }

  void AddPortrait(const std::string& character);
  void Emphasise(const std::string& character);
  void ShowNotes(const std::string& character, const BookCharacterCard& card);
  void SwapAvatar(const std::string& character);
  void PlaceSelection(const std::string& character);

  Ref<SceneObject> photosParent_;
  Ref<SceneObject> selection_;
  Ref<SceneObject> shadow_;
  Ref<AutofocusScroll> autofocus_;
  Ref<SceneObject> avatarBgParent_;
  Ref<SceneObject> avatarParent_;
  Ref<SceneObject> notesRoot_;
  Ref<SceneObject> notesDefault_;
  Ref<Label> characterName_;
  Ref<Label> status_;
  Ref<Label> occupation_;
  Ref<Label> observations_;
  CoupleView couple_;
  // Behind the portraits, in turn.
  std::vector<Color> gradientColor_;

  std::string book_;
  CharacterCardTable::Cards characterCards_;
  Ref<SceneObject> notesCustom_;
  Ref<SceneObject> avatarBg_;
  // Both by character.
  std::map<std::string, Ref<SceneObject>> photos_;
  std::map<std::string, Ref<SceneObject>> avatars_;
  std::string currentAvatar_;
  int lastGradientIndex_ = -1;
};

}  // namespace tidemates
