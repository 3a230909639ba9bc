// The special offers: of the remote list at most one runs at a time, each at most once for a player. The running one
// is remembered in the preferences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/store/shop_config.h"

namespace tidemates::SpecialOffer {

// Takes the list and restores the running offer. An empty or malformed text changes nothing.
void LoadJson(std::string_view json);
// Forgets the list and the running offer; the preferences stay.
void CleanInstance();

// Whether an offer runs, selecting the next when the last is over. Until purchasing has started it only tells whether
// the restored one still runs.
bool IsActive();
// Null when none runs.
ShopConfig::Entry GetActiveOffer();
bool IsValid(const ShopConfig::Entry& entry);
// Whether the running offer's popup has been shown.
bool PopupSeen();
ShopConfig::Entry Find(std::string_view id);

inline bool HasCountdown(const ShopConfig::ShopConfigItem& offer) { return offer.duration != 0 || offer.end != 0; }
// Of the running offer, in epoch seconds.
std::int64_t EndTime(const ShopConfig::ShopConfigItem& offer);

void SelectOffer();
void LoadSelected();
void CleanSelected();
// Ends an offer that has been granted; any other entry is ignored.
void RecordPurchase(const ShopConfig::ShopConfigItem& entry);
bool AlreadyPurchased(const std::string& name);
bool AlreadySelected(const std::string& name);
bool ContainsName(const std::string& name);

}  // namespace tidemates::SpecialOffer
