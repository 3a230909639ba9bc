// The progress bar that shows over any scene while content is downloaded.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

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
  void OnCreated() override;

  Ref<SceneObject> canvas_;
  Ref<Label> text_;
  Ref<Slider> slider_;
};

}  // namespace tidemates
