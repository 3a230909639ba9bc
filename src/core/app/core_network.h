// The part of the core object that network work shares: the blocking loading overlay and the sign-in event.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

struct NetworkResponse {
  std::string query;
  Json raw;
  int errorCode = 0;
  std::string JSON = {};
};

class CoreNetwork : public Component {
 public:
  static void Describe(Schema<CoreNetwork>& schema);

  // A sign-in, link, sign-out or cloud-save check has finished.
  static inline Event<> OnSocialConnect;

  // Writes the response to "netlog.json" and hands it to the active runner.
  void onNetworkResponse(const NetworkResponse& response);

  // Also calls off a close that is under way.
  void ShowLoader();
  // Plays the closing animation at `speed` and hides the overlay after `delay` of real time.
  void CloseLoader(float speed, Seconds delay);
  bool LoaderShown() const { return canvasLoader_ && canvasLoader_->ActiveInHierarchy(); }

 private:
  void OnDestroyed() override { OnSocialConnect.Clear(); }
  void SetClosing(bool closing, float speed);
  Routine CR_HideLoader(Seconds delay);

  Ref<SceneObject> canvasLoader_;
};

}  // namespace tidemates
