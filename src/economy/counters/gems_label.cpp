/*
 * Follows the balance through `Game::OnGemsChange`: each change starts a count from the value last
 * shown, and each step of it goes through `SetGems`. While the label is disabled it neither
 * listens nor counts, and `ShowBalance` catches up when it returns.
 */
#include "economy/counters/gems_label.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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
  // Also lets the next `ShowBalance` write the balance, as that skips a count still active.
  counting_.Kill();
}

void GemsLabel::ShowBalance() {
  if (App::Game() && !counting_.Active()) SetGems(App::Game()->Gems());
}

std::string GemsLabel::BalanceText(int value) {
  constexpr int kWhole = 10'000;
  if (value < kWhole) return std::to_string(value);
  static constexpr std::pair<int, char> kUnits[] = {{1'000'000'000, 'B'}, {1'000'000, 'M'}, {1'000, 'K'}};
  // An entry is found for each value that gets here, as 10,000 already reaches the 'K' unit.
  const auto [unit, letter] =
      *std::ranges::find_if(kUnits, [value](const auto& entry) { return value >= entry.first; });
  // Cut, never rounded up: the counter shows no more than the player holds.
  const int tenths = static_cast<int>(std::int64_t{value} * 10 / unit);
  // 12,345 gives 123 tenths and "12.3K"; 20,000 gives 200 and "20K"; 100,500 gives 1005 and
  // "100K", as three whole digits leave no room for a decimal. The product is taken in 64 bits,
  // since ten times a large balance overflows an int.
  if (tenths >= 1000 || tenths % 10 == 0) return fmt::format("{}{}", tenths / 10, letter);
  return fmt::format("{}.{}{}", tenths / 10, tenths % 10, letter);
}

void GemsLabel::SetGems(int value) {
  constexpr int kLimit = 10000;
  gemsValue_ = value;
  Log::Info("Gems: {} ({})", value, value % kLimit);
  gems->SetText(BalanceText(value));
}

void GemsLabel::OnGemsChange(int new_amount) {
  counting_.Kill();
  if (disableCounter) {
    // `Gems` returns the new amount from here on, though the text still shows the old one.
    gemsValue_ = new_amount;
    return;
  }
  // Starts at the value on show: if a count from 100 to 150 is cut off at 120 by a balance of 200,
  // the next runs from 120 to 200.
  counting_ =
      TweenValue(this, gemsValue_, new_amount, 0.6s, [this](int shown) { SetGems(shown); }).WithEase(Ease::InOutQuint);
}

void GemsLabel::OnGemsClick() {
  if (const auto runner = App::GetRunner()) runner->OnEvent({"showStore", "gemsClick", Object()});
}

}  // namespace tidemates
