// The calendar of daily prizes, reached as `App::DailyPrizes()`: one prize a UTC day, for up to seven days and then
// from the first again. Missed days are not made up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "economy/items/game_item.h"
#include "engine/scene/component.h"

namespace tidemates {

class DailyPrizes : public Component {
 public:
  static constexpr char DAILYPRIZE__ENCRYPTED_FILE[] = "dailyPrizes.dat";
  static constexpr char DAILYPRIZE_FILE[] = "dailyPrizes.json";

  using Day = std::vector<GameItem>;

  struct Data {
    static void Describe(Schema<Data>& schema);

    // Both are the start of a UTC day, in epoch seconds.
    std::int64_t creationTS = 0;
    std::int64_t lastClaimTS = 0;
    // Also the index of the next day to claim.
    int daysClaimed = 0;
    std::vector<Day> days;
  };

  // The remote override, whose days replace the player's position by position.
  struct DataExtended : Data {
    static void Describe(Schema<DataExtended>& schema);

    bool enabled = true;
  };

  // The start of the device clock's UTC day.
  static TimePoint Today();
  static void RemoveInvalidPrizes(Day& prizes);

  // Starts a new calendar when the file is missing or does not read.
  void Load();
  // Its first prize is due tomorrow.
  void NewDailyPrizes();
  void Save() const;
  // A malformed record leaves the earlier override in place.
  void LoadRemote(std::string_view json);

  bool CanBeClaimed();
  // Reveals the day's prize, grants it and runs `on_claimed`; with nothing due, only the last. It does nothing at all
  // while an earlier claim is being revealed.
  void Claim(Action on_claimed);

  int DaysClaimed() { return Calendar().daysClaimed; }
  // The player's days with the override laid over them.
  std::vector<Day> Prizes();

  // Makes the next prize due at once.
  void DebugReset();

 private:
  // Loaded on first need.
  Data& Calendar();
  void FinishClaim(const Action& on_claimed);

  std::optional<Data> data_;
  std::optional<DataExtended> remote_;
  // The reveal's callback owns the prizes, so this also expires with an overlay that is destroyed early.
  std::weak_ptr<const Day> revealing_;
};

}  // namespace tidemates
