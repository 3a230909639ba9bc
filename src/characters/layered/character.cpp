/*
 * Dresses the figure by switching the images of its model on and off. `Edit` is the way to the
 * model: it builds the images on first use and holds the textures then in place until
 * `LateUpdate`. Most changes hide a whole section through `OutfitsOf`, then enable the matching
 * outfit. Individual dressing also keeps the shown records in `enableSpriteData_`, from which the
 * hide rules choose what to move behind a dress; those moves are undone before the next such
 * change. Records and outfits are raw pointers into the model, so its lists must not be resized
 * once built.
 */
#include "characters/layered/character.h"

#include <algorithm>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

using layered::Layer;
using layered::Outfit;
using layered::Records;
using layered::Skin;
using layered::SpriteData;

std::optional<ClosetSection> SectionNamed(std::string_view name) {
  const auto section = ParseEnum<ClosetSection>(name);
  if (!section) Log::Warning("'{}' is not a section of the closet", name);
  return section;
}

namespace CharacterUtils {

// Switched off and without a size, until its picture is loaded.
Ref<SceneObject> CreateRectTransform(const std::string& object_name, Vec2 position, const Ref<SceneObject>& parent) {
  const Ref<SceneObject> object = SceneObject::Create(object_name, parent);
  object->SetActive(false);
  object->SetSizeDelta({0, 0});
  object->SetAnchoredPosition(position);
  return object;
}

Ref<Image> CreateImage(const Ref<SceneObject>& object) {
  const Ref<Image> image = object->AddComponent<Image>();
  // The pictures take no taps, so they do not block controls behind them.
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace CharacterUtils

// The tint is the second part of the name between underscores: "hair.3_7" has tint "7", and a name
// without an underscore has none.
bool HasTint(const Outfit& outfit, std::string_view tint) {
  const std::vector<std::string> parts = Split(outfit.name, '_');
  return parts.size() > 1 && parts[1] == tint;
}

}  // namespace

REGISTER_COMPONENT(Character);

void Character::Describe(Schema<Character>& schema) { schema.Field("model", &Character::model_path_).Required(); }

layered::Model& Character::Edit() {
  if (!model_) Build();
  // Only the first edit of a frame collects the textures; later ones would miss those already
  // hidden.
  if (!held_) {
    held_.emplace();
    for (const Ref<Image>& image : GetComponentsInChildren<Image>()) held_->push_back(image->GetSprite().GetTexture());
  }
  return *model_;
}

void Character::Build() {
  // An empty model stands in first, so after a failed load the figure has no pictures but every
  // method still works, and the file is not read again.
  model_.emplace();
  try {
    model_ = layered::Model::Load(model_path_);
  } catch (const DataError& error) {
    Log::Error("The model '{}' cannot be read: {}", model_path_, error.what());
  }

  Records records;
  model_->ForEachLayer([&](Layer& layer) {
    // Each layer gets a material of its own, so changing it leaves other users of the loaded one
    // alone.
    if (layer.material) layer.material = layer.material->Clone();
    for (SpriteData& record : layer.spriteDatas) records.push_back(&record);
  });
  // Children are created in this order, so their sibling order follows `place` across all layers,
  // not the order of the layers.
  std::ranges::sort(records, {}, &SpriteData::place);
  for (SpriteData* record : records) {
    record->image =
        CharacterUtils::CreateImage(CharacterUtils::CreateRectTransform(record->Name, record->Position, Object()));
  }
}

const std::vector<Outfit*>& Character::OutfitsOf(ClosetSection section) {
  layered::Model& model = Edit();
  // A copy of the component has a model of its own, so the index is made again.
  if (outfits_indexed_ != model.outfits.data()) {
    std::map<ClosetSection, std::vector<Outfit*>> index;
    for (Outfit& outfit : model.outfits) index[outfit.Section()].push_back(&outfit);
    outfits_by_section_ = std::move(index);
    outfits_indexed_ = model.outfits.data();
  }
  // Gives sections without outfits something lasting to refer to, as the method returns a
  // reference.
  static const std::vector<Outfit*> none;
  const auto found = outfits_by_section_.find(section);
  return found != outfits_by_section_.end() ? found->second : none;
}

void Character::HideSection(ClosetSection section) {
  std::ranges::for_each(OutfitsOf(section), &Outfit::DisableOutfit);
}

void Character::SetBody(std::string_view skin_tone) {
  std::vector<Skin>& skins = Edit().skins;
  if (skins.empty()) return;
  // All skins go off before one goes on, so exactly one is enabled whatever showed before.
  std::ranges::for_each(skins, &Skin::DisableSkin);
  const auto named = std::ranges::find(skins, skin_tone, &Skin::name);
  (named != skins.end() ? *named : skins.front()).EnableSkin();
}

void Character::SetExpression(std::string_view skin_tone, AvatarExpresion expression) {
  layered::Model& model = Edit();
  // Expressions are looked up by the enum's name in lower case.
  const std::string name = ToLower(EnumName(expression));
  for (Skin& skin : model.skins) {
    if (skin.name == skin_tone) {
      skin.EnableExpression(name, Object()->Name(), model.config);
    } else {
      skin.DisableExpression();
    }
  }
  ShowExpression(model.expressions, name, model.config);
}

void Character::SetHair(std::string_view hair_index, std::string_view tint) {
  // The body type "-1" is for the fallback; text that is no number leaves the hair as it is.
  if (const auto index = ParseInt(hair_index)) SetOutfitWithTint(ClosetSection::hair, *index, tint, "-1");
}

void Character::SetOutfitWithTint(ClosetSection section, int index, std::string_view tint, std::string_view body_type) {
  // Index and tint must both match. Failing that, the section's first outfit gives the index, or 1
  // if the section is empty, and individual dressing takes over.
  const std::vector<Outfit*> outfits = OutfitsOf(section);
  HideSection(section);
  for (Outfit* outfit : outfits) {
    if (outfit->Index() == index && HasTint(*outfit, tint)) return outfit->EnableOutfit();
  }
  SetIndividualClosetSection(section, std::to_string(outfits.empty() ? 1 : outfits.front()->Index()), body_type);
}

void Character::SetIndividualClosetSection(ClosetSection section, std::string_view closet_index,
                                           std::string_view body_type) {
  // "_" counts as variant 0. Other text that is no number returns before anything is hidden.
  const std::optional<int> variant = closet_index == "_" ? 0 : ParseInt(closet_index);
  if (!variant) return;
  // Earlier moves are undone before the change and the rules applied afresh after it, so they
  // always start from the original order.
  ResetClosetSections();
  HideSection(section);
  for (Outfit* outfit : OutfitsOf(section)) {
    AddEnableSprite(outfit->EnableIndividualOutfit(section, *variant, body_type));
  }
  UpdateClosetSections();
}

void Character::AddEnableSprite(const Records& records) {
  // New records replace the old ones of their own sections only. An empty list removes nothing, so
  // an outfit that enables nothing does not drop what another one in the loop has added.
  std::erase_if(enableSpriteData_, [&](const SpriteData* old) {
    return std::ranges::find(records, old->section, &SpriteData::section) != records.end();
  });
  enableSpriteData_.insert(enableSpriteData_.end(), records.begin(), records.end());
}

// Reads a key such as "partywear.2" as section and variant and returns the matching shown records.
// An unknown section matches none; a variant that is no number counts as 0.
Records Character::EnabledRecords(std::string_view item_key) const {
  const std::vector<std::string> parts = Split(item_key, '.');
  if (parts.size() < 2) {
    Log::Warning("The hide rule's item '{}' has no variant", item_key);
    return {};
  }
  const std::optional<ClosetSection> section = SectionNamed(parts[0]);
  const int variant = ParseInt(parts[1]).value_or(0);
  Records found;
  for (SpriteData* record : enableSpriteData_) {
    if (record->section == section && record->ClosetSectionIndex == variant) found.push_back(record);
  }
  return found;
}

void Character::ResetClosetSections() {
  // Undone from the last move to the first, because each `OriginalSibling` was noted after the
  // earlier moves had already shifted the children.
  for (; !modifiedSpriteDatas_.empty(); modifiedSpriteDatas_.pop_back()) {
    const SpriteData& record = *modifiedSpriteDatas_.back();
    record.image->Object()->SetSiblingIndex(record.OriginalSibling);
    record.Show(true);
  }
}

void Character::UpdateClosetSections() {
  const SpriteData* first_dress = nullptr;
  Records to_hide;
  for (const layered::HideLayer& rule : Edit().config.HideLayers) {
    for (const SpriteData* dress : EnabledRecords(rule.Dress)) {
      if (first_dress == nullptr) first_dress = dress;
      for (const std::string& prop : rule.HideProps) {
        std::ranges::copy(EnabledRecords(prop), std::back_inserter(to_hide));
      }
    }
  }
  // Records are gathered only under a dress that shows, so past this line `first_dress` is set.
  if (to_hide.empty()) return;

  // With the dress at 10 and two records to move, they go to 8; the floor of 0 serves a dress near
  // the front of the list.
  const int behind = std::max(0, first_dress->image->Object()->SiblingIndex() - static_cast<int>(to_hide.size()));
  for (SpriteData* record : to_hide) {
    // Two rules may name the same record. Moving it twice would overwrite its original place with
    // the moved one.
    if (std::ranges::count(modifiedSpriteDatas_, record) != 0) continue;
    record->OriginalSibling = record->image->Object()->SiblingIndex();
    record->image->Object()->SetSiblingIndex(behind);
    // The others are only moved behind the dress and stay switched on.
    if (Contains(record->Name, "hide")) record->Show(false);
    modifiedSpriteDatas_.push_back(record);
  }
}

void Character::SetDress(ClosetSection section, std::string_view closet_index, std::string_view body_type) {
  layered::Model& model = Edit();
  for (const layered::PropData& dress : model.config.structure.outfits.Dress) HideSection(dress.section);

  std::optional<int> variant = ParseInt(closet_index);
  // "partywear.2" fails as a whole number above and is split here into section partywear and
  // variant 2. An unknown section name leaves the caller's section.
  if (const std::vector<std::string> parts = Split(closet_index, '.'); parts.size() == 2) {
    section = SectionNamed(parts[0]).value_or(section);
    variant = ParseInt(parts[1]);
  }
  const bool exists = variant && std::ranges::any_of(model.outfits, [&](const Outfit& outfit) {
                        return outfit.ExistOutfit(section, *variant);
                      });
  const auto [shown, index] = exists ? std::pair(section, *variant) : FallbackDress();
  SetIndividualClosetSection(shown, std::to_string(index), body_type);
  ChangeDress(section);
}

// Takes the first dress section in the configuration's order that has outfits, and that section's
// first index. A model without dresses gives daywear 0.
std::pair<ClosetSection, int> Character::FallbackDress() {
  for (const layered::PropData& dress : Edit().config.structure.outfits.Dress) {
    if (const auto outfits = OutfitsOf(dress.section); !outfits.empty()) return {dress.section, outfits[0]->Index()};
  }
  return {ClosetSection::daywear, 0};
}

void Character::ChangeDress(ClosetSection new_dress) {
  std::erase_if(enableSpriteData_, [&](const SpriteData* record) { return record->section == currentDress_; });
  currentDress_ = new_dress;
}

void Character::HideClosetSections(ClosetSection new_dress, std::string_view closet_index,
                                   const std::map<std::string, std::vector<std::string>>& props_hidden_parts) {
  // The key is built like "partywear.2"; a dress without an entry hides nothing.
  const auto hidden = props_hidden_parts.find(fmt::format("{}.{}", EnumName(new_dress), closet_index));
  if (hidden == props_hidden_parts.end()) return;
  for (const std::string& name : hidden->second) {
    if (const auto section = SectionNamed(name)) HideSection(*section);
  }
}

void Character::SetOverlay(std::string_view key) {
  for (Outfit* outfit : OutfitsOf(ClosetSection::overlay)) {
    if (!outfit->name.starts_with(key)) continue;
    // For the key "crown", the names "crown", "crownunderlay" and "crownmidlay" qualify, and
    // "crownmask" does not. They are tried in the model's order until one is enabled.
    const std::string kind = outfit->name.substr(key.size());
    if ((kind.empty() || kind == "underlay" || kind == "midlay") && outfit->EnableOverlay(key)) return;
  }
}

void Character::DisableOverlays() { HideSection(ClosetSection::overlay); }

void Character::DisableHair(bool disable) {
  if (!disable) return ReenableHair();
  disabledHairNames_.clear();
  for (const Outfit* hair : OutfitsOf(ClosetSection::hair)) {
    // Hair that was already off is not noted, so `ReenableHair` will not bring it up.
    if (!IsHairActive(*hair)) continue;
    disabledHairNames_.push_back(hair->name);
    // The sprites stay, because `ReenableHair` loads none.
    hair->SetLayerActive(false);
  }
}

void Character::ReenableHair() {
  for (const Outfit* hair : OutfitsOf(ClosetSection::hair)) {
    if (std::ranges::count(disabledHairNames_, hair->name) != 0) hair->SetLayerActive(true);
  }
  // Emptied so that a second call without a new hide shows nothing.
  disabledHairNames_.clear();
}

void Character::CheckOverlayMask(const Ref<SceneObject>& mask, const MaterialPtr& hair_material) {
  if (!mask || !hair_material) return;
  for (const Outfit* hair : OutfitsOf(ClosetSection::hair)) {
    // Only hair that shows is masked, and only outfits with "hair." in their name.
    if (IsHairActive(*hair) && Contains(hair->name, "hair.")) hair->EnableHairMask(mask, hair_material);
  }
}

// Hidden hair too, or it would come back cut to a hat that has gone.
void Character::DisableOverlayMask(const Ref<SceneObject>& mask_parent) {
  for (const Outfit* hair : OutfitsOf(ClosetSection::hair)) hair->DisableHairMask(mask_parent);
}

}  // namespace tidemates
