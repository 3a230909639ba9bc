// Themes: tables of pictures, texts, sounds, fonts and materials by key, and the images that follow them.
#pragma once

#include <optional>

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/templates.h"

namespace tidemates {

class Image;

// Keys are compared exactly, and the first entry of a key counts. Sounds and fonts are given by name.
struct ThemeResourceTable {
  struct ImageEntry {
    static void Describe(Schema<ImageEntry>& schema);
    std::string key;
    Sprite image;
  };
  struct StringEntry {
    static void Describe(Schema<StringEntry>& schema);
    std::string key;
    std::string text;
  };
  struct SoundEntry {
    static void Describe(Schema<SoundEntry>& schema);
    std::string key;
    std::string sound;
  };
  struct FontEntry {
    static void Describe(Schema<FontEntry>& schema);
    std::string key;
    std::string font;
  };
  struct MaterialEntry {
    static void Describe(Schema<MaterialEntry>& schema);
    std::string key;
    MaterialPtr material;
  };

  static void Describe(Schema<ThemeResourceTable>& schema);

  Sprite GetImage(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<std::string> GetSound(std::string_view key) const;
  std::optional<std::string> GetFont(std::string_view key) const;
  MaterialPtr GetMaterial(std::string_view key) const;

  std::vector<ImageEntry> imageEntries;
  std::vector<StringEntry> stringEntries;
  std::vector<SoundEntry> soundEntries;
  std::vector<FontEntry> fontEntries;
  std::vector<MaterialEntry> materialEntries;
};

class UITheme {
 public:
  static void Describe(Schema<UITheme>& schema) { schema.Field("activeResources", &UITheme::activeResources_); }
  // Skins everything in the scene again.
  static void DebugApplyInScene();

  // May be null.
  const DataAsset<ThemeResourceTable>& Resources() const { return activeResources_; }

 private:
  DataAsset<ThemeResourceTable> activeResources_;
};

class ISkinnable {
 public:
  virtual ~ISkinnable() = default;
  virtual void Skin() = 0;
};

class ImageSkinner : public Component, public ISkinnable {
 public:
  static void Describe(Schema<ImageSkinner>& schema);

  void Skin() override;

 private:
  void OnCreated() override;

  // Left out, it is the one on this object.
  Ref<Image> image_;
  DataAsset<UITheme> theme_;
  std::string key_;
};

}  // namespace tidemates
