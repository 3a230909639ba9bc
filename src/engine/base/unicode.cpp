#include "engine/base/unicode.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tidemates::Unicode {

std::string ToUpper(std::string_view text) {
  std::string upper;
  return icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
}

std::string ToLower(std::string_view text) {
  std::string lower;
  return icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(lower);
}

std::string Capitalise(std::string_view text) {
  std::size_t first_end = text.empty() ? 0 : 1;
  while (first_end < text.size() && U8_IS_TRAIL(text[first_end])) ++first_end;
  return ToUpper(text.substr(0, first_end)).append(text.substr(first_end));
}

}  // namespace tidemates::Unicode
