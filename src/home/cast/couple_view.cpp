/*
 * Chooses between showing nothing, the player's own couple panel and another member's picture,
 * from the narrative state of one member. At most one of the two panels is active after a call.
 */
#include "home/cast/couple_view.h"

#include "core/util/util.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "story/variables/narrative_var_tidemate.h"

namespace tidemates {

void CoupleView::Describe(Schema<CoupleView>& schema) {
  schema.Field("coupleRoot", &CoupleView::coupleRoot).Required();
  schema.Field("coupleRootMe", &CoupleView::coupleRootMe).Required();
  schema.Field("coupleImage", &CoupleView::coupleImage).Required();
  schema.Field("coupleName", &CoupleView::coupleName).Required();
  schema.Field("coupleBtt", &CoupleView::coupleBtt);
}

std::optional<std::string> CoupleView::Show(const std::string& book, const NarrativeVarTidemate* member) const {
  std::string partner = member != nullptr ? member->couple.value_or("") : "";
  if (!partner.empty()) Log::Info("Couple: {}", partner);
  // A partner's name is present only if `member` is not null, so this test also guards the calls
  // on it.
  const bool coupled = !partner.empty() && member->IsCoupled();
  const bool with_player = coupled && member->IsCoupledWithPlayer();
  coupleRootMe->SetActive(with_player);
  coupleRoot->SetActive(coupled && !with_player);
  if (!coupled || with_player) return std::nullopt;
  // Reached only when the partner is another member, so the picture is not loaded otherwise.
  coupleImage->SetSprite(Core::Util::LoadTidematePIC(book, partner));
  return partner;
}

}  // namespace tidemates
