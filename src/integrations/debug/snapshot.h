// The portrait tool: renders an avatar into PNG files, one for each expression and dress, or one with an overlay.
#pragma once

#include <string>
#include <vector>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/scene/component.h"

namespace tidemates {

class AvatarTidemate;
class Camera;
class Dropdown;

class Snapshot : public Component {
 public:
  static void Describe(Schema<Snapshot>& schema);

  // These do nothing while pictures are being taken.
  void OnChangeItemSelection(int id);
  void OnSnapShot();
  void OnSnapShotOverlay();

  std::vector<Ref<SceneObject>> itemList;  // Avatars; listed when the tool starts.

 private:
  void OnStarted() override;

  Routine CR_OnSnapShot();
  Routine CR_OnSnapShotOverlay();
  Routine Photograph(std::string file_name);

  Ref<Camera> renderCamera_;
  Ref<Dropdown> itemDropDown_;
  Ref<AvatarTidemate> selectedItem_;
  // Below the persistent data folder.
  std::string savePath_ = "Assets/-- SunmereNR/Resources/Narrative/Avatars/Snapshots";
  std::string OverlaySnapshot_ = "blindfold";
  AvatarDress OverlaySnapshotDress_ = AvatarDress::PARTYWEAR;
  std::vector<std::string> expressions_{"angry", "embarrassed", "flirty", "happy", "idle", "sad", "surprised"};
  std::vector<AvatarDress> dressList_{AvatarDress::FINALE, AvatarDress::SLEEP, AvatarDress::SWIMWEAR,
                                      AvatarDress::PARTYWEAR};
  RoutineHandle shooting_;
  int selectedIndex_ = 0;
};

}  // namespace tidemates
