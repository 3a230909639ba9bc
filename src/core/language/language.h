// The table of localised texts behind `App::T`.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace tidemates {

class Language : public Component {
 public:
  // A table of its own, on a new object that is kept across scenes.
  static Ref<Language> CreateSingleton();

  // Adds the table of that name under "Data/Languages/", or else "en"; a key met again takes the new text. False when
  // neither has any text or the table is faulty.
  bool LoadCSV(std::string_view file_csv);
  // Replaces the table by a JSON object of texts, in which '#' stands for a line break.
  bool LoadJSON(std::string_view locale);

  // A missing key comes back behind "*".
  std::string T(std::string_view key) const;
  bool HasTextKey(std::string_view key) const { return keys_.contains(key); }

  static std::string getLocalNumber(int quantity);
  const std::string& getLanguageCode() const { return locale_; }
  // None is ever set: numbers follow the game's own culture.
  static std::optional<std::string> getCultureInfo() { return std::nullopt; }

 private:
  std::optional<std::string> ReadLocalTable();

  std::map<std::string, std::string, std::less<>> keys_;
  std::string locale_;
};

}  // namespace tidemates
