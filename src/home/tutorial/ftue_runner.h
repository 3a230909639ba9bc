// Steps of a guided tour. Each is a scene object that highlights something, waits for an event and hands over to the
// next.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Camera;
class Image;

class FTUE_Runner : public Component {
 public:
  static void Describe(Schema<FTUE_Runner>& schema);

  // The step before this one has finished.
  virtual bool OnStart() { return false; }
  virtual void OnCompleted() { Object()->SetActive(false); }
  // Whether the step took the event.
  virtual bool OnEvent(std::string_view key, std::string_view value);
  // Lifts the object above the dimmed background.
  virtual void FocusButton(const Ref<SceneObject>& object);
  virtual void UnfocusButton(const Ref<SceneObject>& object);
  virtual bool AdvanceStep();

  bool isCompleted() const { return completed_; }

  void DisableBackground();
  void FadeInBackground();
  void FadeOutBackground();
  void CloseTutorialTip(const Ref<SceneObject>& tip);

 private:
  Ref<FTUE_Runner> nextStep_;
  Ref<Image> background_;
  bool completed_ = false;
};

// Points at the day button until the hub opens.
class FTUE_HUBSelect : public FTUE_Runner {
 public:
  static void Describe(Schema<FTUE_HUBSelect>& schema);

  bool OnEvent(std::string_view key, std::string_view value) override;

 private:
  void OnStarted() override;

  Ref<SceneObject> highlight_;
  Ref<SceneObject> tip_;
  Ref<SceneObject> dayButton_;
};

// Explains restarting in two tips: one while the hub is open and one after it has closed.
class FTUE_HUBRestart : public FTUE_Runner {
 public:
  static void Describe(Schema<FTUE_HUBRestart>& schema);

  bool OnStart() override;
  bool OnEvent(std::string_view key, std::string_view value) override;
  void OnPanelClick();

 private:
  void OnStarted() override { Log::Info("END OF PROCESS"); }
  Routine CR_Finish();

  Ref<SceneObject> resetTip1_;
  Ref<SceneObject> resetTip2_;
  Ref<Camera> uiCamera_;
  RoutineHandle finishing_;
};

}  // namespace tidemates
