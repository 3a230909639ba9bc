// The small developer tools that sit on the game's screens. The template "debug/Dock" gathers those that are tapped;
// each of them hides its object outside debug mode.
#pragma once

#include <functional>

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Image;
class Label;

// Opens the QA menu.
class DebugNavigation : public Component {
 public:
  static void Describe(Schema<DebugNavigation>& schema);

 private:
  void OnStarted() override;
  // Stopped time runs again once the dock is covered or hidden: nothing else could start it.
  void Update() override;
  void OnDisabled() override;

  Ref<Button> myButton_;
};

// The same through the button of its own object, in builds with `Constants::DEBUG_TOOLS` only.
class DebugLibrary : public Component {
 private:
  void OnStarted() override;
};

class SkipAdsToggleButton : public Component {
 public:
  static void Describe(Schema<SkipAdsToggleButton>& schema);

  void Toggle();

 private:
  void OnStarted() override;
  void Update() override;

  Ref<Button> button_;
  Ref<Label> label_;
  Color defaultColor_{0, 1, 0, 1};
  Color skipColor_{1, 0, 0, 1};
};

// Stops, slows and speeds up game time.
class DebugToolBar : public Component {
 public:
  static void Describe(Schema<DebugToolBar>& schema);

  void OnPlay() { Select(1, playBG_); }
  void OnStop() { Select(0, stopBG_); }
  void OnTurtlePlay() { Select(turtlePlay_, turtlePlayBG_); }
  void OnFastPlay() { Select(fastPlay_, fastPlayBG_); }
  // "openTransition" goes to the home scene.
  void OnClick(const std::string& code);

 private:
  void OnStarted() override;
  void Select(float time_scale, const Ref<Image>& background);
  void SelectButton(const Ref<Image>& chosen);

  float fastPlay_ = 5;
  float turtlePlay_ = 0.1f;
  Ref<Image> playBG_, stopBG_, turtlePlayBG_, fastPlayBG_;
};

// Writes the build's identity over every scene, so that a tester's screenshot carries it. There is only ever one.
class DebugWatermarkUI : public Component {
 public:
  static void Describe(Schema<DebugWatermarkUI>& schema);

  void SetPlayerId(const std::string& text);
  void SetBucketId(const std::string& text);
  void SetBundleVersion(const std::string& text);
  void SetAppVersion(const std::string& text);
  void SetOperatingSystem(const std::string& text);
  void SetDeploymentEnvironment(const std::string& text);
  void SetPlatform(const std::string& text);
  void RefreshUI();

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override { refreshing_.Stop(); }

  static inline Ref<DebugWatermarkUI> instance_;

  Ref<Label> playerIdLabel_, bucketId_, bundleLabel_, appVersionLabel_, osLabel_, deploymentLabel_, platformLabel_;
  RoutineHandle refreshing_;
};

// One entry of a list of levels.
class LevelButton : public Component {
 public:
  static void Describe(Schema<LevelButton>& schema);

  void Configure(int level, std::function<void(int level)> on_click, bool interactable);

  Ref<Button> myButton;
  Ref<Label> levelTx;
  Ref<SceneObject> starsParent, star1Off, star2Off, star3Off;
  Ref<SceneObject> ButtonPlayNarrative;
};

}  // namespace tidemates
