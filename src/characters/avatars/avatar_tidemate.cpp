// What all avatars share: instancing, expressions by name and the return to idle.
#include "characters/avatars/avatar_tidemate.h"

#include "characters/avatars/avatar_player.h"
#include "core/app/constants.h"
#include "engine/base/strings.h"
#include "engine/skeleton/skeleton_view.h"
#include "home/catalogue/book_paths.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

// Expects upper case, since the extra words are compared exactly. Enum names win; then "FROWN"
// gives ANGRY and "SHOCKED" gives SURPRISED. "NEUTRAL" gives IDLE without the warning that other
// unknown words cause.
AvatarExpresion ExpressionNamed(const std::string& name) {
  using enum AvatarExpresion;
  if (const auto expression = ParseEnum<AvatarExpresion>(name)) return *expression;
  if (name == "SHOCKED") return SURPRISED;
  if (name == "FROWN") return ANGRY;
  if (name != "NEUTRAL") Log::Warning("Unknown Avatar Expression:{}", name);
  return IDLE;
}

}  // namespace

REGISTER_COMPONENT(AvatarTidemate);

// Covers the set-up of an avatar. The running state, namely playingAnim, playingDress and
// autoIdleExpressionDelay, is not among the fields.
void AvatarTidemate::Describe(Schema<AvatarTidemate>& schema) {
  schema.Field("key", &AvatarTidemate::key);
  schema.Field("bookKey", &AvatarTidemate::bookKey);
  schema.Field("spine", &AvatarTidemate::spine);
  schema.Field("expressionsSpeed", &AvatarTidemate::expressionsSpeed);
  schema.Field("steamRoot", &AvatarTidemate::steamRoot);
  schema.Field("multipleTextureSet", &AvatarTidemate::multipleTextureSet);
  schema.Field("textureExtraPath", &AvatarTidemate::textureExtraPath);
  schema.Field("IsInCutscene", &AvatarTidemate::IsInCutscene);
  schema.Field("autoIdleExpression", &AvatarTidemate::autoIdleExpression);
  schema.Field("autoIdleExpressionLines", &AvatarTidemate::autoIdleExpressionLines);
  schema.Field("overrideRenderOrder", &AvatarTidemate::overrideRenderOrder);
}

std::string AvatarsFolder(std::string_view book_key) { return BookResource(book_key, "Avatars/"); }

Ref<AvatarTidemate> AvatarTidemate::InstanceTemplate(std::string_view book_key, std::string_view key_code,
                                                     const Ref<SceneObject>& parent, bool initialize) {
  // Spaces are dropped before the key is used, so "Old Sailor" loads "Avatar_OldSailor" and Init
  // receives "OldSailor".
  const std::string key = ReplaceAll(key_code, " ", "");
  // The match is case-sensitive and follows the removal of spaces. The player needs its own path
  // because its template also depends on the chosen body.
  if (key == "player") return AvatarPlayer::InstanceTemplate(book_key, parent, initialize);

  const std::string path = AvatarsFolder(book_key) + "Avatar_" + key;
  const Ref<SceneObject> original = ResourcesEx::LoadTemplate(path);
  if (!original) {
    Log::Warning("Not found Avatar to instance >> {}", path);
    return nullptr;
  }
  const auto avatar = Instantiate(original, parent)->GetComponent<AvatarTidemate>();
  if (avatar && initialize) avatar->Init(book_key, key);
  return avatar;
}

// Both keys are set before the refresh, so that the drawing can rely on them.
void AvatarTidemate::Init(std::string_view book_key, std::string_view key_code) {
  bookKey = book_key;
  key = key_code;
  RefreshSkin(true);
}

void AvatarTidemate::InitWithDress(std::string_view book_key, std::string_view key_code, AvatarDress dress) {
  bookKey = book_key;
  // Set before the refresh because SetDress by itself only records the dress here; the single
  // RefreshSkin below then draws it.
  SetDress(dress);
  key = key_code;
  RefreshSkin(true);
}

// Resolves the word and hands over to the virtual overload, so a derived avatar needs to override
// only that one.
bool AvatarTidemate::SetExpression(std::string_view name) { return SetExpression(ExpressionNamed(ToUpper(name))); }

// Starts the count of lines afresh for every expression but IDLE. IDLE leaves a running count as
// it is.
void AvatarTidemate::ArmReturnToIdle(AvatarExpresion state) {
  if (state != AvatarExpresion::IDLE) autoIdleExpressionDelay = autoIdleExpressionLines;
}

void AvatarTidemate::OnLineUpdate(bool /*is_me*/, bool is_narrator) {
  // Narrator lines do not count, and a count of zero means that nothing is armed. With
  // autoIdleExpression off the count stands still.
  if (is_narrator || !autoIdleExpression || autoIdleExpressionDelay <= 0) return;
  // With autoIdleExpressionLines at 3, the third counted line brings the count to 0 and the avatar
  // back to IDLE. The count runs down even if the avatar is already idle, in which case no
  // expression is set.
  if (--autoIdleExpressionDelay == 0 && playingAnim != AvatarExpresion::IDLE) SetExpression(AvatarExpresion::IDLE);
}

void AvatarTidemate::SetRenderOrder(int render_order) {
  const auto renderer = GetComponentInChildren<MeshRenderer>();
  // An avatar with no MeshRenderer in its tree has no sorting order to set, so the call does
  // nothing.
  if (!renderer) return;
  // With an override of 5, a request for 2 becomes 5; with 0 or less the request stands.
  if (overrideRenderOrder > 0) {
    render_order = overrideRenderOrder;
    if (Constants::VERBOSE()) Log::Info("Force Override Render Order {} for Actor {}", render_order, key);
  }
  renderer->SetSortingOrder(render_order);
}

}  // namespace tidemates
