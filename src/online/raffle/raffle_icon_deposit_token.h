// Flies newly earned tokens into the competition's icon on the home screen.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class CanvasGroup;
class ParticleAttractor;
namespace UI {
class RaffleCampaignIcon;
}

class RaffleIconDepositToken : public Component {
 public:
  static void Describe(Schema<RaffleIconDepositToken>& schema);

  int Quantity() const { return quantity_; }
  void SetQuantity(int quantity) { quantity_ = quantity; }

  // Starts afresh. It counts as playing until its layer begins to fade out.
  void Play();
  void Stop() { playRoutine_.Stop(); }
  bool IsPlaying() const { return playRoutine_.Running(); }

  void SpawnItems();
  // Fits the authored path to the present screen.
  void ProjectPoints();
  void OnAnimationDone();
  // For developers: makes the present screen the one that the path was drawn for.
  void StoreReferenceBounds();

 private:
  void OnCreated() override;
  Routine CR_Play();

  int quantity_ = 1;
  Ref<ParticleAttractor> particleAttractor_;
  Ref<UI::RaffleCampaignIcon> icon_;
  Ref<CanvasGroup> canvasGroup_;
  Ref<SceneObject> endTransform_;
  Ref<SceneObject> startTransform_;
  Ref<SceneObject> fullscreenRect_;
  Vec2 designScreenCentre_{360, 640};
  Vec2 designScreenSize_{720, 1280};
  std::vector<Vec2> cachedPathPoints_;
  RoutineHandle playRoutine_;
};

}  // namespace tidemates
