// Lists of offer names, each kept in one preference and joined by commas.
#pragma once

#include <string>
#include <string_view>

namespace tidemates::NameList {

// Whole names only: "offer10" does not stand for "offer1".
bool Has(std::string_view preference, const std::string& name);
void Add(std::string_view preference, const std::string& name);

}  // namespace tidemates::NameList
