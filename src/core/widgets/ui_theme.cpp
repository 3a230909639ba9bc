/*
 * Finds theme resources by key and puts the matching sprite on an image. The getters share one
 * lookup over their own tables. `ImageSkinner` skins itself when created, and `DebugApplyInScene`
 * runs the same `Skin` again on the skinnable objects it finds, so a changed theme shows without
 * creating them anew.
 */
#include "core/widgets/ui_theme.h"

#include "engine/scene/scenes.h"
#include "engine/ui/image.h"

namespace tidemates {
namespace {

// Registers the key that the entry types have in common and the one value in which they differ,
// which the member pointer picks out.
template <class Entry, class Value>
void DescribeEntry(Schema<Entry>& schema, const char* name, Value Entry::* value) {
  schema.Field("key", &Entry::key);
  schema.Field(name, value);
}

// Searches from the front, so the cost grows with the table. The value is copied out, and a
// missing key gives `nullopt`.
template <class Entry, class Value>
std::optional<Value> Lookup(const std::vector<Entry>& entries, std::string_view key, Value Entry::* value) {
  const auto entry = std::ranges::find(entries, key, &Entry::key);
  return entry != entries.end() ? std::optional((*entry).*value) : std::nullopt;
}

}  // namespace

REGISTER_COMPONENT(ImageSkinner);

void ThemeResourceTable::ImageEntry::Describe(Schema<ImageEntry>& schema) {
  DescribeEntry(schema, "image", &ImageEntry::image);
}
void ThemeResourceTable::StringEntry::Describe(Schema<StringEntry>& schema) {
  DescribeEntry(schema, "text", &StringEntry::text);
}
void ThemeResourceTable::SoundEntry::Describe(Schema<SoundEntry>& schema) {
  DescribeEntry(schema, "sound", &SoundEntry::sound);
}
void ThemeResourceTable::FontEntry::Describe(Schema<FontEntry>& schema) {
  DescribeEntry(schema, "font", &FontEntry::font);
}
void ThemeResourceTable::MaterialEntry::Describe(Schema<MaterialEntry>& schema) {
  DescribeEntry(schema, "material", &MaterialEntry::material);
}

void ThemeResourceTable::Describe(Schema<ThemeResourceTable>& schema) {
  schema.Field("imageEntries", &ThemeResourceTable::imageEntries);
  schema.Field("stringEntries", &ThemeResourceTable::stringEntries);
  schema.Field("soundEntries", &ThemeResourceTable::soundEntries);
  schema.Field("fontEntries", &ThemeResourceTable::fontEntries);
  schema.Field("materialEntries", &ThemeResourceTable::materialEntries);
}

// A missing key and an entry without a picture look the same to the caller: both give an empty
// sprite.
Sprite ThemeResourceTable::GetImage(std::string_view key) const {
  return Lookup(imageEntries, key, &ImageEntry::image).value_or(Sprite());
}
// Here a missing key can be told from an entry whose text is empty, since the first gives
// `nullopt` and the second an empty string.
std::optional<std::string> ThemeResourceTable::GetString(std::string_view key) const {
  return Lookup(stringEntries, key, &StringEntry::text);
}
std::optional<std::string> ThemeResourceTable::GetSound(std::string_view key) const {
  return Lookup(soundEntries, key, &SoundEntry::sound);
}
std::optional<std::string> ThemeResourceTable::GetFont(std::string_view key) const {
  return Lookup(fontEntries, key, &FontEntry::font);
}
// Null stands both for a missing key and for an entry that holds no material.
MaterialPtr ThemeResourceTable::GetMaterial(std::string_view key) const {
  return Lookup(materialEntries, key, &MaterialEntry::material).value_or(nullptr);
}

void UITheme::DebugApplyInScene() {
  for (const auto& skinnable : Scenes::FindAll<ISkinnable>()) skinnable->Skin();
}

void ImageSkinner::Describe(Schema<ImageSkinner>& schema) {
  schema.Field("image", &ImageSkinner::image_);
  schema.Field("theme", &ImageSkinner::theme_);
  schema.Field("key", &ImageSkinner::key_);
}

void ImageSkinner::OnCreated() {
  // This has to come before `Skin`, which stops with an error when there is no image.
  if (!image_) image_ = GetComponent<Image>();
  Skin();
}

void ImageSkinner::Skin() {
  if (!theme_ || !image_ || key_.empty()) {
    return Log::Error("ImageSkinner: Missing references or key. Please ensure all fields are set correctly.");
  }
  // A theme without an active table is handled like a missing key: the sprite stays empty, a
  // warning is logged, and the image keeps the picture it had.
  const Sprite sprite = theme_->Resources() ? theme_->Resources()->GetImage(key_) : Sprite();
  if (!sprite) return Log::Warning("ImageSkinner: No image found for key '{}' in the provided UITheme.", key_);
  image_->SetSprite(sprite);
}

}  // namespace tidemates
