// A character on screen. This class is the skeletal cast member and the base of every other avatar:
//
//   AvatarTidemate ─ AvatarPlayer ─ PhotoshopAvatarPlayer ─ PhotoshopAvatarPlayerClone
//                  └ PhotoshopAvatarTidemate
//
// The component on a book's template decides the technique, so callers hold this type. An avatar's origin is the middle
// of its bottom edge; it stands 1120 units tall with its eyes at about 860. The skeletal drawing is in
// characters/skeletal.
#pragma once

#include <string>
#include <string_view>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/scene/component.h"

namespace tidemates {

class SkeletonAnimation;
class SkeletonSkin;
struct TrackEntry;

// The resource folder of a book's avatars, ending in "/".
std::string AvatarsFolder(std::string_view book_key);

class AvatarTidemate : public Component {
 public:
  static void Describe(Schema<AvatarTidemate>& schema);

  // The key "player" gives the player's avatar. Empty, with a warning, when the book has no such avatar.
  static Ref<AvatarTidemate> InstanceTemplate(std::string_view book_key, std::string_view key_code,
                                              const Ref<SceneObject>& parent, bool initialize = true);
  // The folder of a skeletal avatar's texture pages.
  static std::string GetTexturesPath(std::string_view book_key, std::string_view key_code);

  virtual void Init(std::string_view book_key, std::string_view key_code);
  virtual void InitWithDress(std::string_view book_key, std::string_view key_code, AvatarDress dress);

  // Most avatars only record it, and show it at the next `RefreshSkin`.
  virtual void SetDress(AvatarDress dress) { playingDress = dress; }
  AvatarDress GetDress() const { return playingDress; }
  // Draws the look anew, with the scene's overlays.
  virtual void RefreshSkin(bool reset_animation);
  virtual void CancelTryOutfit() {}

  virtual bool SetExpression(AvatarExpresion state);
  // In any case; also "neutral", "shocked" and "frown". Any other word is IDLE, with a warning.
  bool SetExpression(std::string_view name);
  AvatarExpresion getPlayingExpression() const { return playingAnim; }
  // Counts a line of the story towards the return to IDLE.
  void OnLineUpdate(bool is_me, bool is_narrator);
  void SetAutoIdleExpressionDelay(int lines) { autoIdleExpressionDelay = lines; }

  // A body animation, which ends the expression's. False when it is missing; a layered avatar does nothing.
  virtual bool PlayAnim(std::string_view name, float speed, bool loop);
  virtual bool PlayAnimNoMix(std::string_view name, float speed, bool loop);

  // Counts for a skeletal avatar whose template overrides the sorting; all others stay in the order of the tree.
  void SetRenderOrder(int render_order);

  // Poses for a still picture. `expression` is the exact name of one. With an overlay, all scene looks are reset first.
  void PrepareSnapshot(AvatarDress dress, std::string_view expression);
  void PrepareSnapshot(AvatarDress dress, std::string_view expression, std::string_view overlay);

  std::string key;
  std::string bookKey;
  Ref<SkeletonAnimation> spine;
  float expressionsSpeed = 0.5f;
  Ref<SceneObject> steamRoot;
  bool multipleTextureSet = true;
  std::string textureExtraPath;
  bool IsInCutscene = false;
  bool autoIdleExpression = false;
  int autoIdleExpressionLines = 3;
  int overrideRenderOrder = 0;  // above 0, it replaces the order that a caller asks for

  AvatarExpresion playingAnim = AvatarExpresion::NONE;
  AvatarDress playingDress = AvatarDress::SWIMWEAR;
  int autoIdleExpressionDelay = 0;  // lines left

 protected:
  static constexpr int kBodyTrack = 0;

  void OnCreated() override;
  void OnStarted() override;

  void ArmReturnToIdle(AvatarExpresion state);

  void FindSkeleton();
  bool HasSkeleton() const;
  void AttachTextureLoader();
  // False when the skeleton has no such skin.
  bool AddSkin(SkeletonSkin& full_skin, std::string_view name) const;
  // Shows the skin with the scene's overlays over it.
  void Wear(SkeletonSkin full_skin);
  // Null when the skeleton lacks the expression.
  TrackEntry* PlayExpression(int track, AvatarExpresion state);
  static bool IsSteamy(AvatarDress dress) { return dress == AvatarDress::STEAM || dress == AvatarDress::NUDE; }

 private:
  void StartSkeleton();
  SkeletonSkin ComposeCastSkin() const;
};

}  // namespace tidemates
