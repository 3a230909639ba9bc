// Which pictures of a layer show.
#include "characters/layered/layer.h"

#include <cctype>

#include "characters/avatars/avatar_player.h"
#include "engine/base/strings.h"

namespace tidemates::layered {
namespace {

// For these the worn variant is not compared, only the body type. Index 0 marks a part common to
// all variants of its section.
bool ShowsWithEveryVariant(const SpriteData& record) {
  return record.ClosetSectionIndex == 0 || record.section == ClosetSection::skin ||
         record.section == ClosetSection::body || record.section == ClosetSection::unknown;
}

// "mouth1" is not in "mouth12".
bool NamesMouth(std::string_view picture_name, std::string_view mouth_index) {
  // With index "1" the search is for "mouth1". In "mouth12" the next character is '2', so the
  // search goes on. When the match ends the name, the index equals the string's size, where
  // `operator[]` gives '\0', which is no digit.
  const std::string name = ToLower(picture_name);
  const std::string mouth = "mouth" + ToLower(mouth_index);
  for (auto at = name.find(mouth); at != std::string::npos; at = name.find(mouth, at + 1)) {
    if (std::isdigit(static_cast<unsigned char>(name[at + mouth.size()])) == 0) return true;
  }
  return false;
}

}  // namespace

int BodyTypeOf(std::string_view text) { return ParseInt(text).value_or(0); }

// `image`, `OriginalSibling` and `SpriteColor` are not read from the data. `image` must be set
// before a picture is shown or hidden, as both use it unchecked.
void SpriteData::Describe(Schema<SpriteData>& schema) {
  schema.Field("Name", &SpriteData::Name);
  schema.Field("Path", &SpriteData::Path);
  schema.Field("ClosetSection", &SpriteData::section);
  schema.Field("ClosetSectionIndex", &SpriteData::ClosetSectionIndex);
  schema.Field("Order", &SpriteData::Order);
  schema.Field("BodyType", &SpriteData::BodyType);
  schema.Field("Image", &SpriteData::place);
  schema.Field("Position", &SpriteData::Position);
}

void Layer::Describe(Schema<Layer>& schema) {
  schema.Field("_name", &Layer::name);
  schema.Field("_spriteDatas", &Layer::spriteDatas);
  schema.Field("_material", &Layer::material);
}

// A lookup by section calls this on each layer that it passes, so an empty layer stops the lookup
// with an error.
const SpriteData& Layer::First() const {
  if (spriteDatas.empty()) throw DataError("_spriteDatas is null or empty in Layer: " + name);
  return spriteDatas.front();
}

void Layer::EnableLayer() {
  const int worn_body = BodyTypeOf(Worn(ClosetSection::body));
  for (SpriteData& record : spriteDatas) {
    const std::string worn = Worn(record.section);
    if (worn == "_" || (record.BodyType != kAnyBody && record.BodyType != worn_body)) return;
    if (ShowsWithEveryVariant(record) || record.ClosetSectionIndex == ParseInt(worn).value_or(0)) {
      LoadSprite(record);
    } else {
      record.Show(false);
    }
  }
}

void Layer::DisableLayer() {
  for (const SpriteData& record : spriteDatas) record.Hide();
  // The textures are copies made for this layer's pictures, so the material lets go of them too,
  // or it would keep the last one loaded.
  if (material && material->MainTexture()) {
    material->SetMainTexture(nullptr);
    material->SetTexture("_MaskTex", nullptr);
  }
}

// Compares with its arguments and not with the worn values, so it can show a variant that the
// player does not wear. For hair, index 2 and body "1", the hair records with index 0 or 2 load
// and one with index 1 is hidden. Records of another section or body type are left as they stand.
// The pointers given back hold only while `spriteDatas` keeps its size.
Records Layer::EnableIndividualLayer(ClosetSection section, int closet_index, std::string_view body_type) {
  const int body = BodyTypeOf(body_type);
  Records loaded;
  for (SpriteData& record : spriteDatas) {
    if (record.section != section || (record.BodyType != kAnyBody && record.BodyType != body)) continue;
    if (record.ClosetSectionIndex != 0 && record.ClosetSectionIndex != closet_index) {
      record.Hide();
    } else if (LoadSprite(record)) {
      loaded.push_back(&record);
    }
  }
  return loaded;
}

void Layer::EnableMouth(std::string_view mouth_index) {
  for (SpriteData& record : spriteDatas) {
    if (NamesMouth(record.Name, mouth_index)) {
      LoadSprite(record);
    } else {
      record.Hide();
    }
  }
}

void Layer::EnableMouth(std::string_view mouth_index, Color lip_color) {
  for (SpriteData& record : spriteDatas) {
    if (Contains(record.Name, fmt::format("mouth.{}", mouth_index))) {
      LoadSprite(record);
      record.image->SetColor(lip_color);
    } else {
      record.Show(false);
    }
  }
}

bool Layer::EnableOverlay(std::string_view key) {
  for (SpriteData& record : spriteDatas) {
    // "Hats/CrownUnderlay" becomes "crown" and so answers to the key "Crown". The first match ends
    // the search, even when its loading fails.
    const std::string own = ToLower(Split(record.Name, '/').back());
    if (ReplaceAll(ReplaceAll(own, "underlay", ""), "midlay", "") == ToLower(key)) return LoadSprite(record);
  }
  return false;
}

void Layer::SetLayerActive(bool active) const {
  for (const SpriteData& record : spriteDatas) record.Show(active);
}

}  // namespace tidemates::layered
