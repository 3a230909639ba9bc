/*
 * Turns a character card into its packed text and back, or reads it from JSON, and gives out its
 * lines by number.
 */
#include "home/catalogue/book_character_card.h"

#include "engine/base/strings.h"

namespace tidemates {

void BookCharacterCard::Describe(Schema<BookCharacterCard>& schema) {
  schema.Field("keyName", &BookCharacterCard::keyName);
  schema.Field("lines", &BookCharacterCard::lines);
}

BookCharacterCard BookCharacterCard::CreateFromCSV(std::string_view pack) {
  std::vector<std::string> parts = Split(pack, ';');
  if (parts.empty()) return {};
  for (std::string& part : parts) part = Trim(part);
  // "Anna; tall ;shy" becomes the key "anna" with the lines "tall" and "shy". A pack of one part
  // has a key and no lines.
  return {.keyName = ToLower(parts.front()), .lines = {parts.begin() + 1, parts.end()}};
}

std::optional<BookCharacterCard> BookCharacterCard::CreateFromJSON(std::string_view json) {
  return TryParseRecord<BookCharacterCard>(json);
}

std::string BookCharacterCard::GetPack() const { return keyName + ';' + Join(lines, ";"); }

std::string BookCharacterCard::GetLine(int index) const {
  return index >= 0 && index < std::ssize(lines) ? lines[index] : "";
}

}  // namespace tidemates
