// Owns every scene object and drives the life of components. Private to engine/scene.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class World {
 public:
  using Objects = std::vector<std::unique_ptr<SceneObject>>;

  static World& Get();

  const Objects& Roots() const { return roots_; }
  Objects& Siblings(const SceneObject& object);

  SceneObject& Create(std::string name, SceneObject* parent);
  SceneObject& CreateTemplateRoot(std::string name);
  SceneObject& Clone(const SceneObject& original, SceneObject* parent);
  void Attach(SceneObject& object, std::unique_ptr<Component> component);
  void Move(SceneObject& object, SceneObject* parent);
  void KeepAcrossScenes(SceneObject& object);

  // Each brings flags and callbacks in line after a change.
  void RefreshActive(SceneObject& object);
  void Refresh(Component& component);

  void DestroyLater(SceneObject& object, Seconds delay);
  void DestroyLater(Component& component);
  void DestroyNow(SceneObject& object);

  // A scene change: the first destroys what is not kept, the second copies the children of `scene` to the top.
  void ClearScene();
  void Populate(const SceneObject& scene);

  // The steps of a frame.
  void StartPending();
  void FixedUpdate() { ForRunning(&Component::FixedUpdate); }
  void Update() { ForRunning(&Component::Update); }
  void LateUpdate() { ForRunning(&Component::LateUpdate); }
  void DestroyDoomed();
  void FreeDestroyed();

  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();

 private:
  using Components = std::vector<Ref<Component>>;

  struct Doom {
    Ref<SceneObject> object;
    Seconds time;
  };

  SceneObject& Insert(std::unique_ptr<SceneObject> object, SceneObject* parent);
  std::unique_ptr<SceneObject> Extract(SceneObject& object);
  std::unique_ptr<SceneObject> CopyTree(const SceneObject& original);
  std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, CloneMap& map, std::vector<Component*>& copies);

  void UpdateActiveFlags(SceneObject& object, Components& changed);
  void Refresh(const Components& components);
  void CreateOnce(Component& component);
  void MarkDying(SceneObject& object, Components& components);
  void Finish(const Components& components);
  void Expire(SceneObject& object);
  void DestroyNow(Component& component);

  void ForRunning(void (Component::*step)());
  void ForActive(const std::function<void(Component&)>& notify);

  Objects roots_;
  Objects templates_;
  // In the order they were created, which is the order of their updates.
  Components created_;
  Components to_start_;
  std::vector<Doom> doomed_objects_;
  Components doomed_components_;
  // Their own code may still be on the stack until the frame ends.
  std::vector<std::unique_ptr<Tracked>> destroyed_;
};

}  // namespace tidemates
