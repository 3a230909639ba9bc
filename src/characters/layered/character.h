// A layered figure: one child image for each picture of its model, and the rules for which of them show. What the
// player wears comes into every decision, for cast members too.
//
// A `closet_index` or `body_type` is a whole number as text. The body type "-1" asks only for what fits every body.
#pragma once

#include <map>

#include "characters/layered/model.h"

namespace tidemates {

class Character final : public Component {
 public:
  static void Describe(Schema<Character>& schema);

  // An unknown tone gives the first.
  void SetBody(std::string_view skin_tone);
  void SetExpression(std::string_view skin_tone, AvatarExpresion expression);
  void SetHair(std::string_view hair_index, std::string_view tint);
  void SetOutfitWithTint(ClosetSection section, int index, std::string_view tint, std::string_view body_type);
  // "_" takes the section off.
  void SetIndividualClosetSection(ClosetSection section, std::string_view closet_index, std::string_view body_type);
  // Takes every other dress off. The index may name its own section ("partywear.2"); one that no outfit has gives the
  // model's first dress.
  void SetDress(ClosetSection section, std::string_view closet_index, std::string_view body_type);
  // Hides the sections that the table lists under "section.index".
  void HideClosetSections(ClosetSection new_dress, std::string_view closet_index,
                          const std::map<std::string, std::vector<std::string>>& props_hidden_parts);

  void SetOverlay(std::string_view key);
  void DisableOverlays();
  // True hides the hair that shows; false brings back what that hid.
  void DisableHair(bool disable);
  void CheckOverlayMask(const Ref<SceneObject>& mask, const MaterialPtr& hair_material);
  void DisableOverlayMask(const Ref<SceneObject>& mask_parent);

 private:
  void OnCreated() override { Edit(); }
  void LateUpdate() override { held_.reset(); }

  // The model, about to be changed. Builds the images if this is the first use.
  layered::Model& Edit();
  void Build();
  // In the model's order. Dressing asks for every section many times a refresh.
  const std::vector<layered::Outfit*>& OutfitsOf(ClosetSection section);
  void HideSection(ClosetSection section);
  void AddEnableSprite(const layered::Records& records);
  layered::Records EnabledRecords(std::string_view item_key) const;
  void ResetClosetSections();
  void UpdateClosetSections();
  std::pair<ClosetSection, int> FallbackDress();
  void ChangeDress(ClosetSection new_dress);
  static bool IsHairActive(const layered::Outfit& hair) { return hair.IsShowing(); }
  void ReenableHair();

  std::string model_path_;
  std::optional<layered::Model> model_;
  std::vector<std::string> disabledHairNames_;
  layered::Records enableSpriteData_;     // shown by individual dressing; only these obey the hide rules
  layered::Records modifiedSpriteDatas_;  // moved by the hide rules
  ClosetSection currentDress_ = ClosetSection::hair;
  std::map<ClosetSection, std::vector<layered::Outfit*>> outfits_by_section_;
  const layered::Outfit* outfits_indexed_ = nullptr;
  // What showed before this frame's first change. Dressing hides a picture before it shows it again, which would
  // otherwise decode it anew.
  std::optional<std::vector<TexturePtr>> held_;
};

}  // namespace tidemates
