// The player drawn from layered pictures. Unlike the skeletal player, each operation shows at once.
#pragma once

#include "characters/avatars/avatar_player.h"
#include "characters/layered/layered_figure.h"

namespace tidemates {

class PhotoshopAvatarPlayer : public AvatarPlayer {
 public:
  using AvatarPlayer::LoadFromConfig;
  using AvatarPlayer::SetDress;
  using AvatarPlayer::SetExpression;

  static void Describe(Schema<PhotoshopAvatarPlayer>& schema);

  // Only this shows an outfit that is being tried on.
  PlayerSetup LoadFromConfig(AvatarDress dress_type) override;
  void RefreshSkin(bool reset_animation) override;
  bool SetExpression(AvatarExpresion state) override;
  void CancelTryOutfit() override { SetExpression(AvatarExpresion::IDLE); }

  void SyncCloset(const SkinConfig& config, ClosetSection section) override;
  void SyncSkin(const SkinConfig&) override;
  void SyncHair() override;
  void SyncMouth(const SkinConfig&) override { SyncFace(); }
  void SyncNose(const SkinConfig&) override { SyncFace(); }
  void SyncEyes(const SkinConfig&) override { SyncFace(); }
  void SyncPiercing(const SkinConfig&) override { SyncForAnyBody(ClosetSection::piercing); }
  void SyncGlasses(const SkinConfig&) override { SyncForAnyBody(ClosetSection::glasses); }
  void SyncTattooArm(const SkinConfig&) override { SyncSection(ClosetSection::tattooarm); }
  void SyncTattooLegs(const SkinConfig&) override { SyncSection(ClosetSection::tattoolegs); }
  void SyncTattooTorso(const SkinConfig&) override { SyncSection(ClosetSection::tattootorso); }
  // A part stands for the section of its name.
  void SyncSingle(SkinPartID part, std::string_view value) override;
  // Every section but the hair, the skin and the dresses other than swimwear.
  void SyncAll();
  void SetBody();

  void SetDress(AvatarDress dress_type, std::string_view id) override;
  void SetDress(ClosetSection section, std::string_view id) override;
  virtual void SetOverlay() { figure_.SetOverlay(*this); }

 protected:
  void OnCreated() override;
  Ref<Character> Model() { return figure_.Model(*this); }

  LayeredFigure figure_;

 private:
  void OnDefaultItemStored(std::string_view name, ClosetSection section, std::string_view id) override;
  std::string WornTone() const;
  void SyncFace();
  void SyncSection(ClosetSection section);
  void SyncForAnyBody(ClosetSection section);
  void SyncAllButDress();
};

// A second figure with the player's looks. It wears item 0 of each dress, and has scene overlays of its own.
class PhotoshopAvatarPlayerClone final : public PhotoshopAvatarPlayer {
 public:
  using PhotoshopAvatarPlayer::LoadFromConfig;
  using PhotoshopAvatarPlayer::SetDress;

  PlayerSetup LoadFromConfig(AvatarDress dress_type) override;
  void RefreshSkin(bool reset_animation) override;
  void SetDress(ClosetSection section, std::string_view id) override;
  void SetOverlay() override;

 private:
  void OnCreated() override;

  // The template's key; initialising turns `key` into "Player".
  std::string cloneKey_;
};

}  // namespace tidemates
