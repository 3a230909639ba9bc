// A new player's starting balances, from the remote record {"gems": 50, "tickets": 2}, whose members are those of
// the balances in `kItemKinds`.
#pragma once

#include <string_view>

namespace tidemates {
enum class GameItemType;
}

namespace tidemates::InitialValues {

inline constexpr char INITIAL_GEMS[] = "gems";
inline constexpr char INITIAL_TICKETS[] = "tickets";

// A value that is held already stays.
void LoadJson(std::string_view json);
// Whether a record has arrived, whatever it held.
bool Exists();
// Of a balance other than gems and tickets: the remote amount in its kind's range (one out of it is refused with a
// warning), or its row's starting one.
int Amount(GameItemType kind);

// Without a remote value in its kind's range (`RangeOf`; a value out of it is refused with a warning): the current
// balance, and the ticket maximum.
int Gems();
int Tickets();
// Whether `Gems` is the record's, and not the balance, which leaves it as it is.
bool GivesGems();

}  // namespace tidemates::InitialValues
