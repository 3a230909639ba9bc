// The competition's sign-up form and its checks.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class CustomInputField;
class Label;
class UIToggleButton;

namespace UI {

class RaffleRegisterUI : public Component {
 public:
  static void Describe(Schema<RaffleRegisterUI>& schema);

  std::string Name() const;
  std::string Email1() const;
  std::string Email2() const;
  void SetName(const std::string& name);
  void SetEmail1(const std::string& email);
  void SetEmail2(const std::string& email);
  bool OptInToMarketing() const;
  bool TermsToggled() const;
  bool AgeToggled() const;

  // Shows the message for a while, in place of the information box.
  void TriggerAlert(const std::string& message);
  void ClearAlert();
  // A blank message brings the information box back.
  void ShowAlert(const std::string& message);
  static void AlertShake(const Ref<SceneObject>& rect);

  void FeedbackInvalidName() { Warn(nameField_, "Invalid name entered"); }
  void FeedbackMissingEmail() { Warn(email1Field_, "Missing email address"); }
  void FeedbackInvalidEmail() { Warn(email1Field_, "Invalid email address"); }
  void FeedbackMismatchingEmails() { Warn(email2Field_, "Mismatching emails detected"); }
  void FeedbackDuplicateEmail();
  void FeedbackTerms();
  void FeedbackAge();

 private:
  void OnEnabled() override { ClearAlert(); }
  void Warn(const Ref<CustomInputField>& field, const std::string& message);

  Ref<CustomInputField> nameField_;
  Ref<CustomInputField> email1Field_;
  Ref<CustomInputField> email2Field_;
  Ref<UIToggleButton> termsToggle_;
  Ref<UIToggleButton> ageToggle_;
  Ref<UIToggleButton> marketingToggle_;
  Ref<SceneObject> infoBox_;
  Ref<SceneObject> alertBox_;
  Ref<Label> alertLabel_;
  Seconds alertDuration_ = 3s;
  RoutineHandle alertRoutine_;
};

class RaffleRegisterScreenController : public Component {
 public:
  static void Describe(Schema<RaffleRegisterScreenController>& schema);

  // Both test the text as typed, in linear time.
  static bool IsValidName(std::string_view name);
  static bool IsValidEmail(std::string_view email);

  std::string UserName() const { return registerUI_->Name(); }
  std::string UserEmail() const { return registerUI_->Email1(); }
  bool OptInToMarketing() const { return registerUI_->OptInToMarketing(); }
  bool AreEmailsMatching() const;

  // Each tells the player what is wrong before it gives false.
  bool ValidateName();
  bool ValidateEmail();
  bool ValidateConsent();

  void ReportDuplicateEmail() { registerUI_->FeedbackDuplicateEmail(); }
  void ReportInternetError() { registerUI_->TriggerAlert("No internet available."); }
  void ReportUnknownError() { registerUI_->TriggerAlert("Unknown error. Please try later."); }

  // For developers.
  void FillWithValidDummyData();

 private:
  void OnCreated() override;

  Ref<RaffleRegisterUI> registerUI_;
  // Shown in debug mode only.
  Ref<SceneObject> dummyDataButton_;
};

}  // namespace UI
}  // namespace tidemates
