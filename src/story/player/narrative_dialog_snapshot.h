// A card of the top bar: the still picture of a cast member who is in the scene but not on stage.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class Image;
enum class AvatarDress;
enum class AvatarExpresion;

class NarrativeDialogSnapshot : public Component {
 public:
  static void Describe(Schema<NarrativeDialogSnapshot>& schema);

  void Prepare();
  void Init(const std::string& book_key, const std::string& name, AvatarDress scene_dress);
  // An empty name frees the card. The picture changes only with the next expression.
  void SetTidemate(const std::string& book_key, const std::string& name, AvatarDress scene_dress);
  // The name must be in upper case; any other shows the idle picture.
  void SetTidemateExpression(const std::string& expression);
  Routine CR_Goout();
  void ReleaseNow();

  bool IsEmpty() const { return tidemateName.empty(); }
  const std::string& GetTidemate() const { return tidemateName; }
  AvatarDress GetDress() const { return dress; }

  Ref<Image> tidematePic;
  Ref<SceneObject> frame;  // Shown and hidden with the picture.
  std::string bookKey;
  std::string tidemateName;  // Lower case.
  std::string currentExpression;
  AvatarExpresion expresion{};
  AvatarDress dress{};

 private:
  void ShowPicture(bool shown);
};

}  // namespace tidemates
