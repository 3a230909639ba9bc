// The progress bar that shows over any scene while content is downloaded. A scene may give it a place of its own, an
// object named "DownloadBarDock" (the home sets it on its footer, so that it covers no shelf); and it steps back while
// a popup covers the screen.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class CanvasGroup;
class Label;
class Slider;

class DownloadBarManager : public Component {
 public:
  static void Describe(Schema<DownloadBarManager>& schema);
  // The first bar that was created.
  static Ref<DownloadBarManager> Instance();
  static void CleanInstance();

  void Show(const std::string& initial_text = {});
  // From 0 to 100.
  void FillWithoutNotify(float amount);
  void SetText(const std::string& text);
  void Hide() { canvas_->SetActive(false); }
  bool IsVisible() const { return canvas_->ActiveInHierarchy(); }

 private:
  static constexpr char kDockName[] = "DownloadBarDock";

  void OnCreated() override;
  void Update() override;

  Ref<SceneObject> canvas_;
  // What moves to the dock and steps back; the bar is all of its canvas without one.
  Ref<SceneObject> card_;
  Ref<CanvasGroup> cardGroup_;
  Placement ownPlace_;
  Ref<SceneObject> dock_;
  bool docked_ = false;
  bool covered_ = false;
  Ref<Label> text_;
  Ref<Slider> slider_;
};

}  // namespace tidemates
