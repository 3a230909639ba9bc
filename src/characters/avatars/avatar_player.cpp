// What the skeletal and the layered player share: instancing and the book's set-up.
#include "characters/avatars/avatar_player.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "home/catalogue/book_info.h"
#include "home/catalogue/library_data.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

constexpr char kPlayerKey[] = "Player";

// The closet read here is the current book's, so a template of another book gets no suffix. A body
// of "2" gives "_Body2"; an empty id, "0" or "_" selects the plain template.
std::string BodySuffix(std::string_view book_key) {
  if (book_key != App::Book()) {
    Log::Warning("Err Loading Player for <color=yellow>{}</color> but playing <color=yellow>{}</color>", book_key,
                 App::Book());
    return {};
  }
  const std::string body = Worn(ClosetSection::body);
  return body.empty() || body == "0" || body == "_" ? "" : "_Body" + body;
}

}  // namespace

REGISTER_COMPONENT(AvatarPlayer);

// Needs a current game.
std::string Worn(ClosetSection section) { return App::Game()->GetCloset(section); }

ClosetSection SectionOf(SkinPartID part) {
  // The one part whose section has a different name. The others are matched by spelling, and a
  // part without a namesake gives unknown.
  if (part == SkinPartID::earring) return ClosetSection::earrings;
  return ParseEnum<ClosetSection>(EnumName(part)).value_or(ClosetSection::unknown);
}

// A part that was never set gives nullopt, which differs from one set to an empty name.
std::optional<std::string> SkinParts::Get(SkinPartID part) const {
  const auto found = item.find(part);
  return found != item.end() ? std::optional(found->second) : std::nullopt;
}

Ref<AvatarPlayer> AvatarPlayer::InstanceTemplate(std::string_view book_key, const Ref<SceneObject>& parent,
                                                 bool initialize) {
  const std::string base_path = AvatarsFolder(book_key) + "Avatar_Player";
  const std::string path = base_path + BodySuffix(book_key);
  Ref<SceneObject> original = ResourcesEx::LoadTemplate(path);
  if (!original) {
    Log::Info(" + Not found Spine <color=white>PLAYER</color> <color=yellow>{}</color>. Defaulting to Static Player.",
              path);
    // The body's own template is missing, so the plain one is tried. Without a suffix both paths
    // are the same.
    original = ResourcesEx::LoadTemplate(base_path);
  }
  if (!original) {
    Log::Error("Not found PLAYER to instance >> {}", path);
    return nullptr;
  }
  const auto avatar = Instantiate(original, parent)->GetComponent<AvatarPlayer>();
  if (avatar && initialize) avatar->Init(book_key, "player");
  return avatar;
}

// The key code is ignored: a player's key is the same constant whatever the caller passes. The
// dress is the default of LoadFromConfig, SWIMWEAR.
void AvatarPlayer::Init(std::string_view book_key, std::string_view /*key_code*/) {
  bookKey = book_key;
  key = kPlayerKey;
  LoadFromConfig();
}

void AvatarPlayer::InitWithDress(std::string_view book_key, std::string_view /*key_code*/, AvatarDress dress) {
  bookKey = book_key;
  SetDress(dress);
  key = kPlayerKey;
  LoadFromConfig(dress);
}

PlayerSetup AvatarPlayer::LoadBookSetup() {
  // Looks up the current book, not bookKey. On failure both pointers of the result are null, so
  // callers must test them before use.
  const auto info = App::Library()->GetBookInfo(App::Book(), /*use_cache=*/false);
  if (!info || info->myAvatar.skins.empty()) {
    Log::Error("The book '{}' has no set-up for the player's avatar", App::Book());
    return {};
  }
  // Points at myAvatar but shares ownership of the whole book info, which therefore stays alive as
  // long as this pointer or a copy of it.
  refAvatarConfigs = std::shared_ptr<const AvatarConfig>(info, &info->myAvatar);

  // Defaults are stored only when there is no saved closet at all, so they do not overwrite a
  // player's choices. Names that match no section are skipped.
  if (!App::Game()->HasCloset()) {
    Log::Info("<color=yellow><b>No Saved Closet Found</b> Setup Default Values for book: {}</color>", App::Book());
    for (const auto& [name, id] : refAvatarConfigs->initialSetup) {
      const auto section = ParseEnum<ClosetSection>(name);
      if (!section) continue;
      App::Game()->SetCloset(*section, id);
      // Called after the item is in the closet, so an override can already read it through Worn.
      OnDefaultItemStored(name, *section, id);
    }
  }
  // The skin is looked up last because a new player's tone exists only once the defaults above are
  // stored.
  return {refAvatarConfigs, &refAvatarConfigs->GetSkin(Worn(ClosetSection::skin))};
}

}  // namespace tidemates
