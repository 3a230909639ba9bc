// Watches the connection, reached as `App::Internet()`. Reachability decides whether the game is online; repeated pings
// measure how good the connection is.
#pragma once

#include <deque>
#include <functional>

#include "engine/scene/component.h"

namespace tidemates {

class InternetConnection : public Component {
 public:
  static void Describe(Schema<InternetConnection>& schema);
  static float Remap(float value, float from1, float to1, float from2, float to2);

  // True until the first decision.
  bool IsOnline() const { return online_; }
  // Three pings have completed.
  bool IsInitialized() const { return pingCounter_ > 2; }
  // From 0, worst or offline, to 1.
  float ConnectionQuality() const { return connectionQuality_; }

  // The handler is called at once with the current state, and then at every change.
  void AddInternetToggled(Ref<const Tracked> owner, std::function<void(bool online)> handler);
  void RemoveInternetToggled(const Tracked* owner) { internetToggled_.Unsubscribe(owner); }

  bool IsConnected() const;
  // In milliseconds, a failed ping counting as the worst.
  float GetAveragePing() const;
  void SetForceOffline(bool force) { forceOffline_ = force; }

 private:
  static constexpr int kFailedPing = -1;

  void OnEnabled() override;
  void OnDisabled() override { StopAllRoutines(); }
  Routine CR_Ping(Seconds interval);
  Routine CR_Decide();
  void Decide();

  Seconds checkInterval_ = 0.2s;
  Seconds pingInterval_ = 0.2s;
  int maxPing_ = 150;  // milliseconds
  bool forceOffline_ = false;

  std::deque<int> lastPings_{100, 100, 100};
  int pingCounter_ = 0;
  bool online_ = true;
  float connectionQuality_ = 0.2f;
  Seconds lastChangeTime_{};
  Event<bool> internetToggled_;
};

}  // namespace tidemates
