// A text field with a caption, which can pulse to say that its text is wrong.
#pragma once

#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;
class TextField;

class CustomInputField : public Component {
 public:
  static void Describe(Schema<CustomInputField>& schema);

  std::string LabelText() const;
  void SetLabelText(const std::string& text);
  std::string PlaceholderText() const;
  void SetPlaceholderText(const std::string& text);
  std::string InputFieldValue() const;
  void SetInputFieldValue(const std::string& text);

  void FeedbackWarning(int loops);
  void TestWarningFeedback() { FeedbackWarning(3); }

 private:
  void OnCreated() override;

  // Left out, these two are the first of their kind on or below this object.
  Ref<Label> label_;
  Ref<TextField> inputField_;
  Ref<Image> warningImage_;
  Color warningTint_{1, 0, 0, 1};
  Seconds warningDuration_ = 0.15s;
  Ref<Label> placeholderInputField_;
  Tween warningTween_;
};

}  // namespace tidemates
