// The full-screen reveal of a reward. It only shows the items: the caller grants them in `on_close`.
//
// It stands outside the popup stack, and swallows the back key while it shows.
#pragma once

#include <vector>

#include "economy/items/game_item.h"
#include "engine/anim/ease.h"
#include "engine/scene/component.h"

namespace tidemates {

class CanvasGroup;
class Image;
class Label;
class ParticleSystem;

class RewardClaim : public Component {
 public:
  static constexpr char runtimeName[] = "Runtime - RewardClaim";

  // Raised once at the very end of the next reveal, after its `on_close`, and then emptied.
  static inline Event<> OnClose;

  static void Describe(Schema<RewardClaim>& schema);

  // With a `timeout` the items leave by themselves that long after the last has arrived; without, on a tap. When the
  // template is missing, `on_close` and `OnClose` run at once.
  static void Show(std::vector<GameItem> items, Action on_close, Seconds timeout = {}, bool background_enabled = true,
                   float y_offset = 0);
  // From `Show` until the overlay closes or is destroyed.
  static bool Showed();
  static Ref<RewardClaim> Find();

  void OnClick();
  // A line above the items that says where they come from; none by default.
  void SetHeading(const std::string& text);

 private:
  struct ItemRootInstance {
    Ref<SceneObject> root;
    Ref<ParticleSystem> particles;
  };

  void OnStarted() override;
  void OnDestroyed() override;

  Routine CR_OnCreate();
  void FlyIn(std::size_t index);
  Routine CR_Claim();
  void Close();

  Ref<Image> background_;
  Ref<SceneObject> itemsRoot_;
  Ref<SceneObject> itemTemplate_;
  // Asks for the tap.
  Ref<CanvasGroup> prompt_;
  Ref<Label> heading_;
  Ease easeIn_ = Ease::OutBack;
  Seconds easeInTime_{};
  Ease easeOut_ = Ease::InBack;
  Seconds easeOutTime_{};

  std::vector<GameItem> itemsData_;
  Action onClose_;
  Seconds timeout_{};
  float yOffset_ = 0;
  std::vector<ItemRootInstance> itemInstances_;
  bool isCreating_ = true;
  bool isClaiming_ = false;
};

}  // namespace tidemates
