// Loads an asset by its logical path: from the downloaded bundle that holds it, else from the built-in resources.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/base/ref.h"
#include "engine/render/sprite.h"

namespace tidemates {

class SceneObject;

namespace ResourcesEx {

// A bundle keeps its assets below one of the first two folders; the logical path is what follows. What lies below the
// third is not looked up by path.
inline constexpr std::string_view AB_HEADER2 = "assets/0 game content/resourcesab/";
inline constexpr std::string_view AB_HEADER3 = "assets/1 sunmere/resources/";
inline constexpr std::string_view AB_HEADER_SC = "assets/0 game content/scenes/backgrounds";

// A text without its byte-order mark, or the content of a ".bytes" file.
using TextAsset = std::optional<std::string>;

// `Asset` is TextAsset, Sprite, TexturePtr or, for a template, Ref<SceneObject>. It is empty when there is no such
// asset or it is faulty; nothing is thrown. A path that a bundle holds as another kind is empty too, with a warning.
template <class Asset>
Asset Load(std::string_view path);

TextAsset LoadText(std::string_view path);
Sprite LoadSprite(std::string_view path);
Ref<SceneObject> LoadTemplate(std::string_view path);
// The file itself, for any other kind.
std::optional<Resource> Find(std::string_view path, ResourceKind kind);

// A device has no asset database.
template <class Asset>
Asset LoadFromAssetDatabase(std::string_view /*path*/) {
  return {};
}

// Registers a downloaded bundle's assets over those of earlier bundles, here and for the engine's own look-ups, by
// which templates find their pictures.
void ImportBundleResources(const std::string& bundle_name, const ResourceSource& bundle);

// Both forget every bundle.
void CleanStatics();
void Reset();

}  // namespace ResourcesEx
}  // namespace tidemates
