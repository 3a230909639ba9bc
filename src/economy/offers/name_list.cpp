/*
 * Keeps each list as one comma-joined string and searches it as text.
 */
#include "economy/offers/name_list.h"

#include "engine/base/preferences.h"
#include "engine/base/strings.h"

namespace tidemates {

bool NameList::Has(std::string_view preference, const std::string& name) {
  // The added commas let the first and last names match too: ",b," is found in ",a,b,".
  return !name.empty() && Contains("," + Prefs::GetString(preference) + ",", "," + name + ",");
}

void NameList::Add(std::string_view preference, const std::string& name) {
  const std::string names = Prefs::GetString(preference);
  Prefs::SetString(preference, names.empty() ? name : names + "," + name);
  Prefs::Save();
}

}  // namespace tidemates
