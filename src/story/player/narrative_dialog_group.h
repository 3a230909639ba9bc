// A speaker slot of the story view: an avatar's place, a name plate, the talk and thought bubbles and the line's text.
// The narrator's and the text message's slots have only the text.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class AvatarTidemate;
class Label;
enum class AvatarDress;
enum class AvatarExpresion;

class NarrativeDialogGroup : public Component {
 public:
  static void Describe(Schema<NarrativeDialogGroup>& schema);

  void SetBookKey(std::string key) { bookKey = std::move(key); }

  void ShowGroup(bool shown);
  void ShowText(bool shown);
  void ShowTVBubbleWithoutText();
  // Hiding plays the bubble's "ExitAnimation" if it has one; with the second flag such a bubble stays.
  void ShowTalk(bool shown, bool is_tv_bubble_on_replace = false);
  bool IsShowingThinkingBubble() const;
  void ShowThinkingBubble(bool shown);
  void BeforeTextWrite();
  void OnLineUpdate(bool is_me, bool is_narrator);
  // A listener stands a little in the shade, so that the eye goes to whoever speaks.
  void SetListening(bool listening);

  // True when an avatar was made and slides in. A slot that has one keeps it, and only changes its dress.
  bool SetTidemate(const std::string& name, AvatarDress dress);
  void SetTidemateName(const std::string& name);  // The name plate alone.
  // Takes the name of an expression, or a synonym such as "worried", in any case.
  void SetTidemateExpression(const std::string& expression, bool is_thinking);
  // Slides the avatar out and, half a second later, the newcomer in. The slot answers with the new name at once.
  void Replace(const std::string& name, AvatarDress dress, AvatarExpresion new_expression, bool is_disable_talk_bubble);
  Routine CR_Goout(Seconds move_time, Seconds wait_time);
  void ReleaseNow();

  const std::string& GetTidemate() const { return replacingInCourse_.empty() ? tidemateName : replacingInCourse_; }
  const std::string& GetTidemateInGameName() const { return tidemateName; }
  bool IsEmpty() const { return GetTidemate().empty(); }
  bool IsTidemate(const std::string& name) const;
  bool InGroup(const std::string& group) const;
  AvatarDress GetDress() const;
  void SetDress(AvatarDress dress);
  AvatarExpresion GetCurrentExpression() const;

  Ref<SceneObject> root;
  Ref<SceneObject> textRoot;
  Ref<Label> text;
  Ref<Label> labelName;
  Ref<SceneObject> nameGroup;
  Ref<SceneObject> continueItem;
  Ref<SceneObject> talkBubble, thinkBubble;

  Ref<SceneObject> avatarRoot;
  int renderOrder = 0;
  float startPos = 0;  // The avatar's local x when it is off stage.

  Ref<SceneObject> affinityRoot;
  Ref<SceneObject> affinityPlus1, affinityPlus2, affinityMinus1, affinityMinus2, affinityEyeploji;  // Templates.
  Ref<SceneObject> particlesRoot;
  Ref<SceneObject> particlesStars2;  // A template.

  std::string tidemateName;  // Lower case.
  std::string bookKey;
  Ref<AvatarTidemate> avatarInstance;
  AvatarDress avatarDress{};
  Seconds spawnTS{};    // When it was last active, since the scene was loaded.
  bool locked = false;  // Not given up to a newcomer.

 private:
  Routine CR_Replace(std::string name, AvatarDress dress, AvatarExpresion new_expression);
  void SlideOut(Seconds duration);
  void DropAvatar();

  RoutineHandle delayedHide_;
  RoutineHandle replacement_;
  std::string replacingInCourse_;
  std::string replacingNextExpression_;
};

}  // namespace tidemates
