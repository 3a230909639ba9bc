// Components that mark an object or hold references for a scene, and do next to nothing themselves.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class ScrollView;

class TopHeaderUI : public Component {};
class InputSystemWarning : public Component {};

class UIState : public Component {
 public:
  static void Describe(Schema<UIState>& schema);

  // Of a log view.
  Ref<ScrollView> scroller;
};

class PowerupButtons : public Component {
 public:
  static void Describe(Schema<PowerupButtons>& schema);

  void ShowCounters() { SetCounters(true); }
  void HideCounters() { SetCounters(false); }

 private:
  void SetCounters(bool active);

  Ref<SceneObject> counterHammer_;
  Ref<SceneObject> counterCross_;
  Ref<SceneObject> counterArea_;
};

// Five objects of a scene, by fixed identifiers.
class ReferencesMigrated : public Component {
 public:
  static constexpr char OBJECTIVE_GROUP[] = "73ff59dd-0fa8-4457-95f4-7767e58d3ba3";
  static constexpr char MOVES_LABEL[] = "80c92dab-8072-42f5-9d83-7eab8f76626f";
  static constexpr char BTN_HAMMER[] = "0a169e4f-9b0d-4010-bc39-be885252eec3";
  static constexpr char BTN_CROSS[] = "f36cd8a2-0cd0-4ff1-90b1-0b937981f8f4";
  static constexpr char BTN_AREA[] = "e5596678-9771-47f1-b915-3622123e1b4e";

  static inline Ref<ReferencesMigrated> Instance;

  static void Describe(Schema<ReferencesMigrated>& schema);

  Ref<SceneObject> GetItem(std::string_view id) const;

 private:
  void OnCreated() override { Instance = this; }

  Ref<SceneObject> objectiveGroup_;
  Ref<SceneObject> movesLabel_;
  Ref<SceneObject> tutorialHammer_;
  Ref<SceneObject> tutorialCross_;
  Ref<SceneObject> tutorialArea_;
};

}  // namespace tidemates
