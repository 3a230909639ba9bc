// One line of text that the player types. At most one field has the focus, and the keys are then its alone.
#pragma once

#include <string>

#include "engine/platform/platform_event.h"
#include "engine/ui/control.h"

namespace tidemates {

class Label;

class TextField : public Control, public PointerClickHandler {
 public:
  static void Describe(Schema<TextField>& schema);

  TextField() : Control(1) {}

  // UTF-8.
  const std::string& Text() const { return text_; }
  // Control characters are dropped and the rest is cut to the limit. A change raises `onValueChanged`.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  // In code points; 0 means no limit.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  // Empty when no field has the focus.
  static Ref<TextField> Focused();
  bool IsFocused() const { return Focused() == this; }
  // Does nothing unless the field is interactable.
  void Focus();
  void Unfocus();

  // For the dispatch of input.
  static void UnfocusUnlessAt(const Ref<SceneObject>& pressed);
  void HandleKeyboard(const PlatformEvent& event);

  BoundEvent<std::string> onValueChanged;
  // The focus was lost, in whatever way.
  BoundEvent<std::string> onEndEdit;
  // Enter was pressed; it follows `onEndEdit`.
  BoundEvent<std::string> onSubmit;

 protected:
  void OnCreated() override;
  void LateUpdate() override;
  void OnDisabled() override;

 private:
  void OnPointerClick(const PointerEvent& event) override;

  void HandleKey(Key key);
  // Replaces the bytes from `begin` to `end` by as much of `text` as fits, and puts the caret after it.
  void Replace(std::size_t begin, std::size_t end, std::string_view text);
  void Edit(std::size_t begin, std::size_t end, std::string_view text);
  void MoveCaret(std::size_t offset);
  float CaretX(std::size_t offset) const;
  void ShowCaret();

  std::string text_;
  int characterLimit_ = 0;
  // It slides inside its parent, which should mask it, when the text is too long to be seen whole.
  Ref<Label> label_;
  // Active while the text is empty.
  Ref<SceneObject> placeholder_;
  // A child of the label.
  Ref<SceneObject> caret_;

  // In bytes.
  std::size_t caret_offset_ = 0;
  Seconds caret_moved_{};
  float slid_ = 0;
};

}  // namespace tidemates
