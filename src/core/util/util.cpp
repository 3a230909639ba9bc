/*
 * Gathers stateless helpers for text and number formats, version numbers, wardrobe names, cast
 * photos and scene objects. Most hand the work to the engine and add the fallback for input that
 * is missing or does not read.
 */
#include "core/util/util.h"

#include "characters/wardrobe/wardrobe_keys.h"
#include "core/app/app.h"
#include "engine/base/digest.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "engine/net/url.h"
#include "engine/render/sprite.h"
#include "home/catalogue/book_paths.h"
#include "online/downloads/resources_ex.h"

namespace tidemates::Core::Util {

std::string NumberToString(double value, bool decimals) { return FormatValue(value, decimals ? "n2" : "n0"); }

std::string NumberToRoman(int number) {
  constexpr std::pair<int, std::string_view> kNumerals[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string roman;
  if (number > 3999) return roman;
  // The values fall and include the subtractive pairs, so taking the largest that fits is enough:
  // 1994 takes M, CM, XC and IV, which gives "MCMXCIV". Zero and negative numbers match no entry
  // and leave the text empty.
  for (const auto& [value, numeral] : kNumerals) {
    for (; number >= value; number -= value) roman += numeral;
  }
  return roman;
}

std::string MakeFirstLetterUpperCase(std::string_view input) { return Unicode::Capitalise(input); }

std::string ToFirebaseKey(std::string_view item) { return ReplaceAll(item, ".", "@"); }

std::string MyEscapeURL(std::string_view url) { return UrlEncode(url); }

std::string calcMD5(std::string_view data) { return ToUpper(ToHex(Md5(data))); }

std::optional<std::string> calcFileMD5(std::string_view full_path) {
  const ResourcesEx::TextAsset bytes = ResourcesEx::LoadText(full_path);
  // A missing resource stays distinct from an empty one, which has a digest of its own.
  return bytes ? std::optional(calcMD5(*bytes)) : std::nullopt;
}

int GetGameVersion() { return VersionNumber(App::Version()); }

int VersionNumber(std::string_view version) {
  std::vector<std::string> parts = Split(version, '.');
  parts.resize(3);
  int number = 0;
  for (const std::string& part : parts) {
    const std::optional<int> value = ParseInt(part);
    if (!value) {
      Log::Warning("Invalid Game Version: \"{}\" is not three numbers", version);
      return 0;
    }
    // The parts weigh 100, 10 and 1, so 2.3.4 grows as 2, 23, 234. Results keep the order of
    // versions only while the second and third parts stay below 10.
    number = number * 10 + *value;
  }
  return number;
}

AvatarExpresion StringToExpression(std::string_view expression) {
  const std::optional<AvatarExpresion> found = ParseEnum<AvatarExpresion>(expression, Case::Ignore);
  if (!found) Log::Warning("Expression not found: <color=white>{}</color>", expression);
  return found.value_or(AvatarExpresion::IDLE);
}

AvatarDress StringToAvatarDress(std::string_view clothing) {
  return ParseEnum<AvatarDress>(clothing, Case::Ignore).value_or(AvatarDress::SWIMWEAR);
}

ClosetSection AvatarDressToClosetSection(AvatarDress dress) {
  return dress == AvatarDress::NUDE || dress == AvatarDress::WET ? ClosetSection::swimwear : ToClosetSection(dress);
}

AvatarDress DressTypeBySection(ClosetSection section) {
  return section == ClosetSection::nude || section == ClosetSection::wet ? AvatarDress::SWIMWEAR
                                                                         : ToAvatarDress(section);
}

Sprite LoadTidematePIC(std::string_view book_key, std::string_view name) {
  const std::string folder = BookResource(book_key, "SnapshotsHD/");
  const std::string photo = fmt::format("{}_PIC", name);
  // The places are tried in a fixed order and the first hit wins: for a name "x" the resource
  // "x_PIC", then the player's own file "x_PIC.png", then the resource "_x_PIC".
  if (Sprite sprite = ResourcesEx::LoadSprite(folder + photo)) return sprite;
  if (Sprite sprite = LoadTidematePhotoFromPersistentData(book_key, photo + ".png")) return sprite;
  if (Sprite sprite = ResourcesEx::LoadSprite(folder + '_' + photo)) return sprite;
  Log::Warning("Not found {}_{}", folder, photo);
  return {};
}

Sprite LoadTidematePhotoFromPersistentData(std::string_view book_key, std::string_view file_name) {
  const Path folder = App::PlayerScreenshotsPath(book_key);
  // An empty folder path means there is nowhere to look, so no file is read.
  std::optional<std::string> bytes = folder.empty() ? std::nullopt : ReadFile(App::ExpandPath(folder, file_name));
  if (!bytes) return {};
  try {
    return Sprite(Texture::FromFile(std::move(*bytes), std::string(file_name)));
  } catch (const std::exception& error) {
    Log::Error(error.what());
    return {};
  }
}

void DeleteChilds(const Ref<SceneObject>& parent, const Ref<SceneObject>& keep_template1,
                  const Ref<SceneObject>& keep_template2) {
  if (!parent) return;
  for (const Ref<SceneObject>& child : parent->Children()) {
    // A template left at its null default matches no child, so without templates all children go.
    if (child != keep_template1 && child != keep_template2) Destroy(child);
  }
}

void CopyRect(const Ref<SceneObject>& dest, const Ref<SceneObject>& src) {
  if (!dest || !src) return;
  Placement placement = src->GetPlacement();
  // The placement carries a pivot too, so the destination's own is put back into it before it is
  // applied.
  placement.pivot = dest->Pivot();
  dest->SetPlacement(placement);
}

}  // namespace tidemates::Core::Util
