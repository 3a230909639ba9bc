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

// Without a remote value: the current balance, and the ticket maximum.
int Gems();
int Tickets();
// Of another balance: the remote amount, or its row's starting one.
int Amount(GameItemType kind);

}  // namespace tidemates::InitialValues
