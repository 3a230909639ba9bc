// The cast page of the season preview: a grid of photo cards, with "?" for those the player has not met. Each book
// brings its cards and background under "Prefabs/".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

class CharactersPageBio;
class ScrollView;

class CharactersPage : public Component {
 public:
  static void Describe(Schema<CharactersPage>& schema);

  // Goes from the grid to the member's bio.
  void Select(const std::string& character);

 private:
  void OnEnabled() override;
  void OnDisabled() override { ShowBio(false); }

  void ShowBio(bool shown);
  void AddCard(const std::string& book, const std::string& key, bool known, Seconds delay);
  void ReplaceBackground(const std::string& book);
  Routine CR_Select(std::string character);

  Ref<SceneObject> photos_;
  Ref<SceneObject> bio_;
  Ref<CharactersPageBio> charactersPageBio_;
  Ref<SceneObject> photosParent_;
  Ref<SceneObject> photoBgParent_;
  Ref<ScrollView> myScrollRect_;
  // For the unknown cards, in turn.
  std::vector<Color> gradientImages_;

  bool lockedButtons_ = false;
  // By character.
  std::map<std::string, Ref<SceneObject>> photosDict_;
  std::string lastBook_;
};

}  // namespace tidemates
