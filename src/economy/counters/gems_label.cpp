#include "economy/counters/gems_label.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/state/game.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(GemsLabel);

void GemsLabel::Describe(Schema<GemsLabel>& schema) {
  schema.Field("gems", &GemsLabel::gems);
  schema.Field("disableCounter", &GemsLabel::disableCounter);
  schema.Method("OnGemsClick", &GemsLabel::OnGemsClick);
}

void GemsLabel::OnCreated() {
  if (gems) return;
  gems = GetComponent<Label>();
  Log::Warning("Please assign gems reference");
}

void GemsLabel::OnEnabled() {
  ShowBalance();
  Game::OnGemsChange.Subscribe(this, &GemsLabel::OnGemsChange);
}

void GemsLabel::OnDisabled() {
  Game::OnGemsChange.Unsubscribe(this);
  counting_.Kill();
}

void GemsLabel::ShowBalance() {
  if (App::Game() && !counting_.Active()) SetGems(App::Game()->Gems());
}

void GemsLabel::SetGems(int value) {
  constexpr int kLimit = 10000;
  gemsValue_ = value;
  Log::Info("Gems: {} ({})", value, value % kLimit);
  gems->SetText(value < kLimit ? std::to_string(value) : fmt::format("{:04}", value % kLimit));
}

void GemsLabel::OnGemsChange(int new_amount) {
  counting_.Kill();
  if (disableCounter) {
    gemsValue_ = new_amount;
    return;
  }
  counting_ =
      TweenValue(this, gemsValue_, new_amount, 0.6s, [this](int shown) { SetGems(shown); }).WithEase(Ease::InOutQuint);
}

void GemsLabel::OnGemsClick() {
  if (const auto runner = App::GetRunner()) runner->OnEvent({"showStore", "gemsClick", Object()});
}

}  // namespace tidemates
