/*
 * Puts plain string accessors over a caption, a text field and a placeholder label, and pulses an
 * image as a warning. The accessors keep no copy of the text: they read and write the widgets
 * directly.
 */
#include "core/widgets/custom_input_field.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"

namespace tidemates {

REGISTER_COMPONENT(CustomInputField);

void CustomInputField::Describe(Schema<CustomInputField>& schema) {
  schema.Field("label", &CustomInputField::label_);
  schema.Field("inputField", &CustomInputField::inputField_);
  schema.Field("warningImage", &CustomInputField::warningImage_).Required();
  schema.Field("warningTint", &CustomInputField::warningTint_);
  schema.Field("warningDuration", &CustomInputField::warningDuration_);
  schema.Field("placeholderInputField", &CustomInputField::placeholderInputField_);
  schema.Method("TestWarningFeedback", &CustomInputField::TestWarningFeedback);
}

void CustomInputField::OnCreated() {
  if (!label_) label_ = GetComponentInChildren<Label>();
  if (!inputField_) inputField_ = GetComponentInChildren<TextField>();
}

std::string CustomInputField::LabelText() const { return label_->Text(); }
void CustomInputField::SetLabelText(const std::string& text) { label_->SetText(text); }
std::string CustomInputField::PlaceholderText() const { return placeholderInputField_->Text(); }
void CustomInputField::SetPlaceholderText(const std::string& text) { placeholderInputField_->SetText(text); }
std::string CustomInputField::InputFieldValue() const { return inputField_->Text(); }
void CustomInputField::SetInputFieldValue(const std::string& text) { inputField_->SetText(text); }

void CustomInputField::FeedbackWarning(int loops) {
  // A new warning may come while the last one still pulses. The old sequence goes first, so that
  // two never tint the image at once and the old completion cannot disable it during the new
  // pulse.
  warningTween_.Kill();
  // Cleared before it is enabled, or the image would show its previous colour during the opening
  // pause.
  warningImage_->SetColor(Color::Clear());
  warningImage_->SetEnabled(true);
  // With the default duration one loop lasts 0.1 + 0.15 + 0.15 = 0.4 s. It ends clear, so the next
  // loop starts without a jump.
  warningTween_ = Sequence(warningImage_)
                      .AppendInterval(0.1s)
                      .Append(ColorTo(warningImage_, warningTint_, warningDuration_))
                      .Append(ColorTo(warningImage_, Color::Clear(), warningDuration_))
                      .WithLoops(loops)
                      .OnComplete(this, [this] { warningImage_->SetEnabled(false); });
}

}  // namespace tidemates
