// A button that sends its id to the popup around it: `<PopupButton ButtonId="ok"/>` beside a `Button`.
#pragma once

#include "engine/ui/pointer.h"

namespace tidemates {

class Button;
class Popup;

class PopupButton : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  static void Describe(Schema<PopupButton>& schema);

  void OnPointerDown(const PointerEvent& event) override;
  // Remembers the scale that the target returns to.
  virtual void Init();
  void OnPointerUp(const PointerEvent& event) override;

  const Ref<Popup>& GetPopup() const { return popup_; }
  // The popup that the button reports to, also before the button is created.
  Ref<Popup> TargetPopup() const;
  bool Interactable() const;

  std::string ButtonId;
  bool clickSound = true;

 protected:
  void OnCreated() override;
  void OnStarted() override { Init(); }

  // Returns the scale target to its size and then runs `then`; at once when there is no target.
  void SpringBack(Action then = {});

  // Shrinks while pressed.
  Ref<SceneObject> scaleTarget;
  Vec2 originalScale{1, 1};

 private:
  bool PopupListens() const;

  // Left out, they are the nearest popup above and the object's own button.
  Ref<Popup> popup_;
  Ref<Button> button_;
};

}  // namespace tidemates
