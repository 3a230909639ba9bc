/*
 * Shows one cast member as a still picture found by name. SetTidemate fixes the book, member and
 * dress, and SetTidemateExpression then builds the list of candidate pictures and loads the first
 * that exists, so the member must be set before the expression. ReleaseNow clears the name, and
 * with it IsEmpty turns true and the card is free for someone else.
 */
#include "story/player/narrative_dialog_snapshot.h"

#include "characters/cast/scene_skin_manager.h"
#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/base/strings.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "home/catalogue/book_paths.h"

namespace tidemates {
namespace {

// From the best fit to the last resort.
std::vector<std::string> PictureNames(const std::string& member, AvatarExpresion expression, AvatarDress dress) {
  const std::string worn = EnumName(dress);
  std::vector<std::string> names;
  if (const auto overlays = SceneSkinManager::GetOverlays(member)) {
    for (const auto& [key, value] : *overlays) {
      // Only the part after the last slash counts: "sets/hat" becomes "HAT". A value without a
      // slash is kept whole, since npos + 1 wraps to 0.
      const std::string overlay = ToUpper(value.substr(value.rfind('/') + 1));
      if (overlay.empty() || overlay == "NONE") continue;
      names.push_back(fmt::format("{}_{}_{}", overlay, worn, member));
      names.push_back(fmt::format("{}_{}", overlay, member));
    }
  }
  // These come after the overlay pictures, which ignore the expression, so a worn overlay wins
  // over the right mood.
  names.push_back(fmt::format("{}_{}_{}", member, EnumName(expression), worn));
  names.push_back(fmt::format("{}_IDLE_{}", member, worn));
  names.push_back(member + "_IDLE_SWIMWEAR");
  return names;
}

}  // namespace

REGISTER_COMPONENT(NarrativeDialogSnapshot);

void NarrativeDialogSnapshot::Describe(Schema<NarrativeDialogSnapshot>& schema) {
  schema.Field("tidematePic", &NarrativeDialogSnapshot::tidematePic).Required();
  schema.Field("frame", &NarrativeDialogSnapshot::frame);
}

void NarrativeDialogSnapshot::Prepare() {
  Object()->SetActive(true);
  ShowPicture(false);
}

void NarrativeDialogSnapshot::Init(const std::string& book_key, const std::string& name, AvatarDress scene_dress) {
  // The member goes first, because the expression's picture name is built from the name and dress
  // stored here.
  SetTidemate(book_key, name, scene_dress);
  SetTidemateExpression("IDLE");
  ShowPicture(true);
}

void NarrativeDialogSnapshot::SetTidemate(const std::string& book_key, const std::string& name,
                                          AvatarDress scene_dress) {
  tidemateName = ToLower(name);
  // Book key and dress keep their old values when the card is freed.
  if (name.empty()) return ShowPicture(false);
  bookKey = book_key;
  dress = SceneSkinManager::GetSkinAsAvatarDress(name, scene_dress);
}

void NarrativeDialogSnapshot::SetTidemateExpression(const std::string& expression) {
  if (expression.empty()) return;
  // Text that is no expression falls back to IDLE, while currentExpression keeps the text as
  // given.
  expresion = ParseEnum<AvatarExpresion>(expression).value_or(AvatarExpresion::IDLE);
  currentExpression = expression;
  // If none of the names loads, the picture set before stays.
  for (const std::string& name : PictureNames(tidemateName, expresion, dress)) {
    if (Sprite picture = Sprite::Load(BookResource(bookKey, "Snapshots/").append(name))) {
      tidematePic->SetSprite(std::move(picture));
      break;
    }
  }
  Object()->SetActive(true);
}

Routine NarrativeDialogSnapshot::CR_Goout() {
  ReleaseNow();
  co_return;
}

void NarrativeDialogSnapshot::ReleaseNow() {
  tidematePic->SetSprite(nullptr);
  tidemateName.clear();
  ShowPicture(false);
  Object()->SetActive(false);
}

void NarrativeDialogSnapshot::ShowPicture(bool shown) {
  SetActive(tidematePic, shown);
  SetActive(frame, shown);
  // The row centres the cards that hold someone, so that the free ones leave no gap.
  if (const auto element = GetComponent<LayoutElement>()) element->SetIgnoreLayout(!shown);
}

}  // namespace tidemates
