// The one component of a scene that registers it with `App` and decides what its screen events mean.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace tidemates {

class IconsResources;
class Sprite;
struct NetworkResponse;
enum class GameItemType;

// What a widget tells the active runner.
struct CoreEvent {
  std::string eventName;
  std::string eventCode = "none";
  Ref<SceneObject> sender = nullptr;

  // For logs.
  std::string ToString() const;
};

class Runner : public Component {
 public:
  static void Describe(Schema<Runner>& schema);

  // Both say whether the runner handled the event.
  virtual bool OnClick(const CoreEvent& info);
  virtual bool OnEvent(const CoreEvent& info);
  virtual void OnNetworkResponse(const NetworkResponse& response);
  virtual void FTUE_SendEvent(std::string_view /*key*/, std::string_view /*value*/) {}

  // The icon of a reward kind; none when the scene has no icon table.
  Sprite getSprite(GameItemType type) const;

  std::string id;
  Ref<IconsResources> iconResources;

 protected:
  // Starts the application the first time, and creates the popup manager when there is none.
  void OnCreated() override;
};

// The runner of the story scene.
class RunnerNarrative : public Runner {
 protected:
  void OnCreated() override;
};

}  // namespace tidemates
