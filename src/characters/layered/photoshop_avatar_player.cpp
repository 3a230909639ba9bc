/*
 * Draws the player by passing the worn closet items to a layered Character model. LoadFromConfig
 * loads the book's set-up, syncs the sections, body, hair and face, and then puts on the dress;
 * RefreshSkin repeats this for the dress the scene asks for. The methods share playingDress,
 * playingAnim and refAvatarConfigs, and the skin tone can be read only once the configs are
 * loaded. Where there is no model, the drawing steps are skipped but dress and expression are
 * still remembered. The clone follows the same path with item 0 of each dress and with overlays
 * found by its own key.
 */
#include "characters/layered/photoshop_avatar_player.h"

#include "characters/cast/scene_skin_manager.h"
#include "characters/layered/character.h"
#include "characters/layered/hair_mask_controller.h"
#include "characters/wardrobe/avatar_config.h"
#include "core/util/util.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// Swimwear itself gives false here, so a caller that wants every dress has to test for it
// separately, as SyncCloset does.
bool IsDressButSwimwear(ClosetSection section) { return ToAvatarDress(section) != AvatarDress::SWIMWEAR; }

}  // namespace

REGISTER_COMPONENT(PhotoshopAvatarPlayer);
REGISTER_COMPONENT(PhotoshopAvatarPlayerClone);

void PhotoshopAvatarPlayer::Describe(Schema<PhotoshopAvatarPlayer>& schema) {
  schema.Base<AvatarPlayer>();
  LayeredFigure::DescribeIn(schema, &PhotoshopAvatarPlayer::figure_);
}

void PhotoshopAvatarPlayer::OnCreated() {
  AvatarHierarchySorter::RemoveFrom(*this);
  if (figure_.Prepare(*this)) figure_.LoadHairMask(*this);
  // One that was dressed under an inactive parent has just lost its overlays.
  if (playingAnim != AvatarExpresion::NONE) SetOverlay();
}

void PhotoshopAvatarPlayer::OnDefaultItemStored(std::string_view name, ClosetSection section, std::string_view id) {
  Log::Info("{}({})={}", name, EnumName(section), id);
}

// Stops early when the book has no skin config. The dress comes after the sections, so that hiding
// the parts it covers works on what SyncAll has already set.
PlayerSetup PhotoshopAvatarPlayer::LoadFromConfig(AvatarDress dress_type) {
  PlayerSetup setup = LoadBookSetup();
  if (setup.skinConfig == nullptr) return setup;
  SyncAllButDress();
  SetOverlay();

  if (const auto preview = SceneSkinManager::GetTryPremiumOutfitDataPath()) {
    // A path such as "daywear.3" is split into the dress "daywear" and the item "3". The previewed
    // outfit is shown with a happy face instead of the idle one.
    const std::vector<std::string> item = Split(*preview, '.');
    SetDress(Core::Util::StringToAvatarDress(item.front()), item.back());
    SetExpression(AvatarExpresion::HAPPY);
  } else {
    SetDress(dress_type, Worn(ToClosetSection(dress_type)));
  }
  return setup;
}

void PhotoshopAvatarPlayer::RefreshSkin(bool /*reset_animation*/) {
  // The configs are checked as well as the model because WornTone throws without them.
  if (!Model() || !refAvatarConfigs) return;
  // The answer may differ from playingDress, and SetDress below then stores it as the new
  // playingDress.
  const AvatarDress dress = SceneSkinManager::GetSkinAsAvatarDress(key, playingDress);
  SyncAllButDress();
  SetDress(dress, Worn(ToClosetSection(dress)));
  SetOverlay();
}

void PhotoshopAvatarPlayer::SyncAllButDress() {
  SyncAll();
  // The body step shows the current expression, and the idle one replaces it below: when that is the idle one already,
  // the face is drawn once.
  if (playingAnim == AvatarExpresion::NONE || playingAnim == AvatarExpresion::IDLE) {
    if (const auto model = Model()) model->SetBody(WornTone());
  } else {
    SetBody();
  }
  SyncHair();
  SetExpression(AvatarExpresion::IDLE);
}

void PhotoshopAvatarPlayer::SyncAll() {
  using enum ClosetSection;
  for (const ClosetSection section : EnumValues<ClosetSection>()) {
    // Hair and tint are drawn together by SyncHair, and the skin reaches the model as the tone
    // given to SetBody.
    if (section != hair && section != skin && section != tint && !IsDressButSwimwear(section)) SyncSection(section);
  }
}

void PhotoshopAvatarPlayer::SyncCloset(const SkinConfig& /*config*/, ClosetSection section) {
  SyncAll();
  if (section == ClosetSection::swimwear || IsDressButSwimwear(section)) SetDress(section, Worn(section));
}

void PhotoshopAvatarPlayer::SyncSection(ClosetSection section) {
  if (const auto model = Model()) model->SetIndividualClosetSection(section, Worn(section), Worn(ClosetSection::body));
}

// Sends "-1" as the body type where SyncSection sends the worn body.
void PhotoshopAvatarPlayer::SyncForAnyBody(ClosetSection section) {
  if (const auto model = Model()) model->SetIndividualClosetSection(section, Worn(section), "-1");
}

void PhotoshopAvatarPlayer::SyncSingle(SkinPartID part, std::string_view value) {
  if (const auto model = Model()) model->SetIndividualClosetSection(SectionOf(part), value, Worn(ClosetSection::body));
}

// Turns the worn skin id into the tone named by the configs. Throws DataError before the set-up is
// loaded; SetExpression catches that, the other callers let it through.
std::string PhotoshopAvatarPlayer::WornTone() const {
  if (!refAvatarConfigs) throw DataError("The book's set-up has not been loaded");
  return refAvatarConfigs->GetSkin(Worn(ClosetSection::skin)).skin;
}

void PhotoshopAvatarPlayer::SetBody() {
  if (const auto model = Model()) model->SetBody(WornTone());
  SyncFace();
}

void PhotoshopAvatarPlayer::SyncSkin(const SkinConfig&) {
  if (const auto model = Model()) model->SetBody(WornTone());
}

void PhotoshopAvatarPlayer::SyncHair() {
  if (const auto model = Model()) model->SetHair(Worn(ClosetSection::hair), Worn(ClosetSection::tint));
}

void PhotoshopAvatarPlayer::SyncFace() {
  // With no expression playing, the idle face is drawn but playingAnim stays NONE.
  const AvatarExpresion shown = playingAnim == AvatarExpresion::NONE ? AvatarExpresion::IDLE : playingAnim;
  if (const auto model = Model()) model->SetExpression(WornTone(), shown);
}

bool PhotoshopAvatarPlayer::SetExpression(AvatarExpresion state) try {
  ArmReturnToIdle(state);
  // Read before playingAnim changes, so that a failure here leaves the previous expression on
  // record.
  const std::string tone = WornTone();
  playingAnim = state;
  if (const auto model = Model()) model->SetExpression(tone, state);
  return true;
} catch (const std::exception& error) {
  Log::Error("Error SetExpression: {}", error.what());
  return false;
}

// Calls the virtual section overload, so the clone's fixed item applies here too. Only this
// overload updates the hair mask.
void PhotoshopAvatarPlayer::SetDress(AvatarDress dress_type, std::string_view id) {
  SetDress(ToClosetSection(dress_type), id);
  figure_.ApplyHairMask(EnumName(dress_type));
}

void PhotoshopAvatarPlayer::SetDress(ClosetSection section, std::string_view id) {
  // Stored before the model check, so a dress chosen without a model is still the one a later
  // RefreshSkin starts from.
  playingDress = ToAvatarDress(section);
  const auto model = Model();
  if (!model) return;
  model->SetDress(section, id, Worn(ClosetSection::body));
  if (refAvatarConfigs) model->HideClosetSections(section, id, refAvatarConfigs->propsHiddenParts);
}

void PhotoshopAvatarPlayerClone::OnCreated() {
  // Kept because SetOverlay looks up the clone's overlays by this key. Unlike the base version,
  // this one loads no hair mask.
  cloneKey_ = key;
  figure_.Prepare(*this);
}

PlayerSetup PhotoshopAvatarPlayerClone::LoadFromConfig(AvatarDress dress_type) {
  PlayerSetup setup = PhotoshopAvatarPlayer::LoadFromConfig(dress_type);
  // The base call sets the overlays before it puts on the dress, so they are set again once the
  // dress is there.
  SetOverlay();
  return setup;
}

void PhotoshopAvatarPlayerClone::RefreshSkin(bool /*reset_animation*/) {
  if (!Model() || !refAvatarConfigs) return;
  SetBody();
  SetDress(playingDress, "0");
  SetExpression(AvatarExpresion::IDLE);
  SetOverlay();
}

// Ignores the id, and hides no sections for the dress as the player's version does.
void PhotoshopAvatarPlayerClone::SetDress(ClosetSection section, std::string_view /*id*/) {
  playingDress = ToAvatarDress(section);
  if (const auto model = Model()) model->SetDress(section, "0", Worn(ClosetSection::body));
}

void PhotoshopAvatarPlayerClone::SetOverlay() {
  const auto model = Model();
  if (!model) return;
  // Clears the earlier overlays first, since LoadFromConfig gets here twice in one load.
  model->DisableOverlays();
  for (const std::string& name : LayeredFigure::OverlayNames(cloneKey_)) model->SetOverlay(name);
}

}  // namespace tidemates
