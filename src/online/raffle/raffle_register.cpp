/*
 * Checks the name, the twice-typed email and the consents of a sign-up form, and tells the player
 * what to put right. The controller reads the fields through the view; its name, email and consent
 * checks each stop at the first failure, call the view's feedback for it and return false. The
 * view shows an alert in place of the info box for a set time, and a newer alert replaces the one
 * before.
 */
#include "online/raffle/raffle_register.h"

#include <re2/re2.h>

#include <numbers>

#include "core/app/app.h"
#include "core/widgets/custom_input_field.h"
#include "core/widgets/ui_toggle_button.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "online/liveops/user_model.h"

namespace tidemates::UI {
namespace {

constexpr int kWarningLoops = 3;

std::string EmailPattern() {
  // The gaps leave out the surrogates and the private use area, D800 to F8FF, and the
  // noncharacters FDD0 to FDEF.
  const std::string wide = R"(\x{A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF})";
  const std::string letter = "[a-z" + wide + "]";
  const std::string alphanumeric = "[a-z0-9" + wide + "]";
  const std::string inner = R"([a-z0-9\-._~)" + wide + "]";

  const std::string atom = R"([a-z0-9!#$%&'*+\-/=?^_`{|}~)" + wide + "]+";
  const std::string blanks = R"((?:(?:[ \t]*\r\n)?[ \t]+)?)";
  const std::string plain = R"([\x01-\x08\x0b\x0c\x0e-\x1f\x7f\x21\x23-\x5b\x5d-\x7e)" + wide + "]";
  const std::string escaped = R"(\\[\x01-\x09\x0b-\x7f)" + wide + "]";
  const std::string quoted = fmt::format(R"re("(?:{0}(?:{1}|{2}))*{0}")re", blanks, plain, escaped);

  // Either a single edge character, or one at each end with inner ones between, so that a-b is a
  // label but -ab and ab- are not.
  const auto label = [&](const std::string& edge) { return fmt::format("{0}(?:{1}*{0})?", edge, inner); };
  return fmt::format(R"((?i)(?:{0}(?:\.{0})*|{1})@(?:{2}\.)+{3}\.?)", atom, quoted, label(alphanumeric), label(letter));
}

}  // namespace

REGISTER_COMPONENT(RaffleRegisterUI);
REGISTER_COMPONENT(RaffleRegisterScreenController);

void RaffleRegisterUI::Describe(Schema<RaffleRegisterUI>& schema) {
  schema.Field("nameField", &RaffleRegisterUI::nameField_).Required();
  schema.Field("email1Field", &RaffleRegisterUI::email1Field_).Required();
  schema.Field("email2Field", &RaffleRegisterUI::email2Field_).Required();
  schema.Field("termsToggle", &RaffleRegisterUI::termsToggle_).Required();
  schema.Field("ageToggle", &RaffleRegisterUI::ageToggle_).Required();
  schema.Field("marketingToggle", &RaffleRegisterUI::marketingToggle_).Required();
  schema.Field("infoBox", &RaffleRegisterUI::infoBox_).Required();
  schema.Field("alertBox", &RaffleRegisterUI::alertBox_).Required();
  schema.Field("alertLabel", &RaffleRegisterUI::alertLabel_).Required();
  schema.Field("alertDuration", &RaffleRegisterUI::alertDuration_);
}

std::string RaffleRegisterUI::Name() const { return nameField_->InputFieldValue(); }
std::string RaffleRegisterUI::Email1() const { return email1Field_->InputFieldValue(); }
std::string RaffleRegisterUI::Email2() const { return email2Field_->InputFieldValue(); }
void RaffleRegisterUI::SetName(const std::string& name) { nameField_->SetInputFieldValue(name); }
void RaffleRegisterUI::SetEmail1(const std::string& email) { email1Field_->SetInputFieldValue(email); }
void RaffleRegisterUI::SetEmail2(const std::string& email) { email2Field_->SetInputFieldValue(email); }
bool RaffleRegisterUI::OptInToMarketing() const { return marketingToggle_->IsOn(); }
bool RaffleRegisterUI::TermsToggled() const { return termsToggle_->IsOn(); }
bool RaffleRegisterUI::AgeToggled() const { return ageToggle_->IsOn(); }

void RaffleRegisterUI::TriggerAlert(const std::string& message) {
  // Also stops the timer of an earlier alert, which would otherwise hide the new one too soon.
  ClearAlert();
  ShowAlert(message);
  alertRoutine_ = CallAfter(this, alertDuration_, [this] { ShowAlert({}); });
}

void RaffleRegisterUI::ClearAlert() {
  alertRoutine_.Stop();
  ShowAlert({});
}

void RaffleRegisterUI::ShowAlert(const std::string& message) {
  // A blank message means no alert and brings the info box back, which is how the timer and
  // `ClearAlert` end one.
  const bool alerting = !IsBlank(message);
  alertLabel_->SetText(message);
  alertBox_->SetActive(alerting);
  infoBox_->SetActive(!alerting);
  if (alerting) AlertShake(alertBox_);
}

void RaffleRegisterUI::AlertShake(const Ref<SceneObject>& rect) {
  KillTweens(rect);
  // A shake that was cut short may have left the box off its place. Without the reset, repeated
  // alerts could make it drift.
  rect->SetAnchoredPosition({});
  // The cosine of a random angle gives a sideways push between -20 and 20: an angle of 0 gives 20,
  // and a quarter turn almost none.
  PunchPosition(rect, {20 * std::cos(Random::Float(0, 2 * std::numbers::pi_v<float>)), 0}, 0.35s, 20, 1);
}

void RaffleRegisterUI::Warn(const Ref<CustomInputField>& field, const std::string& message) {
  TriggerAlert(message);
  field->FeedbackWarning(kWarningLoops);
}

void RaffleRegisterUI::FeedbackDuplicateEmail() {
  Warn(email1Field_, "email is already in use");
  // With the repeat emptied, the player has to type the address again before the two can match.
  SetEmail2({});
}

void RaffleRegisterUI::FeedbackTerms() {
  TriggerAlert("Please confirm accepting terms");
  termsToggle_->Nudge();
}

void RaffleRegisterUI::FeedbackAge() {
  TriggerAlert("Please confirm age eligibility");
  ageToggle_->Nudge();
}

void RaffleRegisterScreenController::Describe(Schema<RaffleRegisterScreenController>& schema) {
  schema.Field("registerUI", &RaffleRegisterScreenController::registerUI_).Required();
  schema.Field("dummyDataButton", &RaffleRegisterScreenController::dummyDataButton_);
  schema.Method("FillWithValidDummyData", &RaffleRegisterScreenController::FillWithValidDummyData);
}

// The button fills the form with a made-up entrant, so it is shown in debug mode only.
void RaffleRegisterScreenController::OnCreated() { SetActive(dummyDataButton_, App::IsDebugMode()); }

bool RaffleRegisterScreenController::IsValidName(std::string_view name) {
  // A letter, then at least one more letter, apostrophe, space or hyphen, all in ASCII. "Al"
  // passes, while "A" is too short and "Al2" holds a digit. The expression is compiled once, at
  // the first call.
  static const RE2 kName("[A-Za-z][A-Za-z' -]+");
  return RE2::FullMatch(name, kName);
}

bool RaffleRegisterScreenController::IsValidEmail(std::string_view email) {
  static const RE2 kEmail(EmailPattern());
  return RE2::FullMatch(email, kEmail);
}

bool RaffleRegisterScreenController::AreEmailsMatching() const {
  using LiveOps::Models::NormalizeEmail;
  return NormalizeEmail(registerUI_->Email1()) == NormalizeEmail(registerUI_->Email2());
}

bool RaffleRegisterScreenController::ValidateName() {
  if (IsValidName(UserName())) return true;
  registerUI_->FeedbackInvalidName();
  return false;
}

// The blank test comes first, so that an empty field is reported as missing and not as invalid.
// The second field is not checked for its form, only compared with the first.
bool RaffleRegisterScreenController::ValidateEmail() {
  if (IsBlank(UserEmail())) {
    registerUI_->FeedbackMissingEmail();
  } else if (!IsValidEmail(UserEmail())) {
    registerUI_->FeedbackInvalidEmail();
  } else if (!AreEmailsMatching()) {
    registerUI_->FeedbackMismatchingEmails();
  } else {
    return true;
  }
  return false;
}

// Terms are checked before age, so with both off only the terms are asked for. The marketing
// toggle is optional and plays no part.
bool RaffleRegisterScreenController::ValidateConsent() {
  if (!registerUI_->TermsToggled()) {
    registerUI_->FeedbackTerms();
  } else if (!registerUI_->AgeToggled()) {
    registerUI_->FeedbackAge();
  } else {
    return true;
  }
  return false;
}

void RaffleRegisterScreenController::FillWithValidDummyData() {
  registerUI_->SetName("Robin Shore");
  registerUI_->SetEmail1("robin@example.com");
  // Differs from the first address in its capitals and a trailing space, which a comparison
  // without `NormalizeEmail` would refuse.
  registerUI_->SetEmail2("Robin@Example.com ");
}

}  // namespace tidemates::UI
