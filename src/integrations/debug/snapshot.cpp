/*
 * Photographs avatars and writes the pictures as PNG files. Choosing an item in the dropdown
 * activates it and readies its avatar; the two snapshot methods then run a routine that poses the
 * avatar and waits for `Photograph` before going on. One routine handle serves both, so only one
 * shoot runs at a time and the selection is locked meanwhile.
 */
#include "integrations/debug/snapshot.h"

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "core/app/app.h"
#include "engine/base/strings.h"
#include "engine/render/texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/dropdown.h"

namespace tidemates {
namespace {

constexpr PixelSize kPictureSize{512, 512};
constexpr int kRenders = 4;  // A new pose needs some frames to settle.

}  // namespace

REGISTER_COMPONENT(Snapshot);

void Snapshot::Describe(Schema<Snapshot>& schema) {
  schema.Field("renderCamera", &Snapshot::renderCamera_).Required();
  schema.Field("itemList", &Snapshot::itemList);
  schema.Field("itemDropDown", &Snapshot::itemDropDown_).Required();
  schema.Field("savePath", &Snapshot::savePath_);
  schema.Field("OverlaySnapshot", &Snapshot::OverlaySnapshot_);
  schema.Field("OverlaySnapshotDress", &Snapshot::OverlaySnapshotDress_);
  schema.Field("expressions", &Snapshot::expressions_);
  schema.Field("dressList", &Snapshot::dressList_);
  schema.Method("OnChangeItemSelection", &Snapshot::OnChangeItemSelection);
  schema.Method("OnSnapShot", &Snapshot::OnSnapShot);
  schema.Method("OnSnapShotOverlay", &Snapshot::OnSnapShotOverlay);
}

void Snapshot::OnStarted() {
  renderCamera_->SetTargetTexture(Texture::CreateTarget(kPictureSize));
  // White with zero alpha, so the area around the figure can stay transparent in the PNG.
  renderCamera_->SetBackgroundColor(Color::White().WithAlpha(0));
  // The first entry stands for no item, which puts the item at position 0 of `itemList` at option
  // 1.
  std::vector<std::string> options{"<i><color=gray>none</color></i>"};
  for (const auto& item : itemList) options.push_back(item->Name());
  itemDropDown_->SetOptions(std::move(options));
}

void Snapshot::OnChangeItemSelection(int id) {
  // The routine uses `selectedItem_` across many frames, so a change during a shoot is refused and
  // the dropdown goes back to the old entry.
  if (shooting_.Running()) return itemDropDown_->SetValueWithoutNotify(selectedIndex_);
  selectedIndex_ = id;
  selectedItem_ = nullptr;
  for (const auto& item : itemList) {
    // Items are matched by name, not by position. The "none" entry switches them all off and
    // leaves `selectedItem_` null, which makes both snapshot methods do nothing.
    item->SetActive(item->Name() == itemDropDown_->Options().at(id));
    if (item->ActiveSelf()) selectedItem_ = item->GetComponent<AvatarTidemate>();
  }
  if (selectedItem_) selectedItem_->PrepareSnapshot(AvatarDress::PARTYWEAR, "IDLE");
}

void Snapshot::OnSnapShot() {
  if (selectedItem_ && !shooting_.Running()) shooting_ = StartRoutine(CR_OnSnapShot());
}

void Snapshot::OnSnapShotOverlay() {
  if (selectedItem_ && !shooting_.Running()) shooting_ = StartRoutine(CR_OnSnapShotOverlay());
}

Routine Snapshot::CR_OnSnapShot() {
  // Takes one picture per pair: 3 expressions and 2 dresses give 6 files. For an object "Hero",
  // "happy" in PARTYWEAR becomes "Hero_HAPPY_PARTYWEAR".
  for (const std::string& expression : expressions_) {
    for (const AvatarDress dress : dressList_) {
      selectedItem_->PrepareSnapshot(dress, ToUpper(expression));
      co_await Photograph(
          fmt::format("{}_{}_{}", selectedItem_->Object()->Name(), ToUpper(expression), EnumName(dress)));
    }
  }
}

Routine Snapshot::CR_OnSnapShotOverlay() {
  selectedItem_->PrepareSnapshot(OverlaySnapshotDress_, "IDLE", OverlaySnapshot_);
  // Keeps what follows the last slash: "hats/crown" gives "crown". Without a slash, `rfind`
  // returns `npos`, adding 1 wraps to 0, and the whole text is kept.
  const std::string overlay = OverlaySnapshot_.substr(OverlaySnapshot_.rfind('/') + 1);
  co_await Photograph(fmt::format("{}_{}", ToUpper(overlay), selectedItem_->Object()->Name()));
  // Takes the overlay off again, so it does not show up in later pictures.
  SceneSkinManager::SetOverlay(selectedItem_->key, "overlay", "none");
}

Routine Snapshot::Photograph(std::string file_name) {
  // Four renders with two frame ends before each make eight frame ends per picture; the last
  // render is the one saved.
  for (int render = 0; render < kRenders; ++render) {
    co_await EndOfFrame();
    co_await EndOfFrame();
    renderCamera_->Render();
  }
  const std::string name = fmt::format("{}/{}.png", savePath_, file_name);
  const std::optional<Path> path = PathUnder(App::PersistentDataPath(), name);
  // Without a valid path the texture is neither read nor encoded, and the error below is logged,
  // as it is when writing fails.
  if (path && WriteFile(*path, renderCamera_->TargetTexture()->Read().EncodePng())) {
    Log::Info("On Save: <b>{}</b>", path->string());
  } else {
    Log::Error("The portrait '{}' was not saved", name);
  }
}

}  // namespace tidemates
