// The player's avatar, drawn from what the saved closet wears. This class is the skeletal one, and the base of the
// layered one.
//
// Call `LoadFromConfig` once; then, for each change, `Game::SetCloset`, `SyncCloset` and `RefreshSkin(false)`.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/avatars/avatar_tidemate.h"

namespace tidemates {

struct AvatarConfig;
struct SkinConfig;

// The name of the skeleton's skin that each part wears.
struct SkinParts {
  std::optional<std::string> Get(SkinPartID part) const;
  void Set(SkinPartID part, std::string name) { item[part] = std::move(name); }

  std::map<SkinPartID, std::string> item;
};

// The current book's closet options and those of the worn skin tone, which live as long as the former. Both are null
// when the book's information cannot be read.
struct PlayerSetup {
  std::shared_ptr<const AvatarConfig> avatarConfigs;
  const SkinConfig* skinConfig = nullptr;
};

class AvatarPlayer : public AvatarTidemate {
 public:
  using AvatarTidemate::SetDress;
  using AvatarTidemate::SetExpression;

  // With the body that the player chose. Empty, with an error, when the book has no player avatar.
  static Ref<AvatarPlayer> InstanceTemplate(std::string_view book_key, const Ref<SceneObject>& parent, bool initialize);
  // The skin that stands in for a missing one.
  static std::optional<std::string> GetSafePartName(SkinPartID part);
  // The worn item of that dress, as a key of the book's hidden parts: "partywear.3".
  static std::string GetDressCodeJSON(AvatarDress dress_type);

  void Init(std::string_view book_key, std::string_view key_code) override;
  void InitWithDress(std::string_view book_key, std::string_view key_code, AvatarDress dress) override;
  void RefreshSkin(bool reset_animation) override;
  bool SetExpression(AvatarExpresion state) override;

  // Reads the current book's information again, gives a new player its default closet, and draws the whole look.
  virtual PlayerSetup LoadFromConfig(AvatarDress dress_type);
  void LoadFromConfig() { LoadFromConfig(AvatarDress::SWIMWEAR); }

  // Each takes over what the closet now wears.
  virtual void SyncCloset(const SkinConfig& config, ClosetSection section);
  virtual void SyncSkin(const SkinConfig& config);
  virtual void SyncHair();
  virtual void SyncMouth(const SkinConfig& config);
  virtual void SyncNose(const SkinConfig& config);
  virtual void SyncEyes(const SkinConfig& config);
  virtual void SyncPiercing(const SkinConfig& config);
  virtual void SyncGlasses(const SkinConfig& config);
  virtual void SyncTattooArm(const SkinConfig& config);
  virtual void SyncTattooLegs(const SkinConfig& config);
  virtual void SyncTattooTorso(const SkinConfig& config);
  virtual void SyncSingle(SkinPartID part, std::string_view value);

  // An id may name another section's item: "swimwear.3".
  virtual void SetDress(AvatarDress dress_type, std::string_view id);
  virtual void SetDress(ClosetSection section, std::string_view id);

  SkinParts skinPartsNames;
  std::shared_ptr<const AvatarConfig> refAvatarConfigs;

 protected:
  void OnCreated() override;
  void OnStarted() override;

  // The part of `LoadFromConfig` that both techniques share.
  PlayerSetup LoadBookSetup();
  virtual void OnDefaultItemStored(std::string_view /*name*/, ClosetSection /*section*/, std::string_view /*id*/) {}

 private:
  void SyncWorn(SkinPartID part);
  void SyncDressWithProps(ClosetSection section);
  // The skin name of each part that takes part in the dress.
  std::map<SkinPartID, std::string> PartsWornWith(AvatarDress dress) const;
  std::vector<std::string> HiddenParts(AvatarDress dress, const std::map<SkinPartID, std::string>& parts) const;
  SkeletonSkin ComposeUndressed(AvatarDress dress) const;
  SkeletonSkin ComposeDressed(AvatarDress dress) const;
};

// The id that the closet of the current book wears; "_" for nothing.
std::string Worn(ClosetSection section);
// The section that a part is worn from.
ClosetSection SectionOf(SkinPartID part);

}  // namespace tidemates
