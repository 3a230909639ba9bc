// The base of every component that has a say in what is drawn.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Visual : public Component {
 public:
  // Lets the renderer tell these apart with one cast.
  enum class Role { Graphic, Effect, Canvas, Group, Mask, Camera };

  Role GetRole() const { return role_; }
  void OnFieldsChanged() override { MarkSceneChanged(); }

 protected:
  explicit Visual(Role role) : role_(role) {}

  // For setters: a new value has the next frame drawn.
  template <class T>
  static void Change(T& field, std::type_identity_t<T> value) {
    if (field == value) return;
    field = std::move(value);
    MarkSceneChanged();
  }

  // An override calls these too.
  void OnEnabled() override { MarkSceneChanged(); }
  void OnDisabled() override { MarkSceneChanged(); }

 private:
  Role role_;
};

}  // namespace tidemates
