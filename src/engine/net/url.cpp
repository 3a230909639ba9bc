/*
 * Takes addresses and queries apart by cutting pieces off the front of a string view, and escapes
 * or unescapes text. Queries are split before they are decoded, so an escaped '&' or '=' stays
 * part of its name or value.
 */
#include "engine/net/url.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tidemates {
namespace {

// Removes and returns what precedes the first `separator`, dropping the separator too.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  // With no separator the head is the whole text and its size plus one would run past the end, so
  // the smaller number is taken and the text ends up empty. "a=1" gives "a" and leaves "1".
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

std::string FormDecode(std::string_view text) {
  std::string spaced(text);
  // Plus signs go before decoding, so that "%2B" still yields a '+'.
  std::ranges::replace(spaced, '+', ' ');
  return UrlDecode(spaced);
}

}  // namespace

std::string UrlEncode(std::string_view text, std::string_view keep) {
  constexpr std::string_view kUnreserved = "-._~";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The bound of 0x80 keeps a locale from passing bytes of a UTF-8 sequence as letters.
    if ((byte < 0x80 && std::isalnum(byte)) || kUnreserved.find(c) != text.npos || keep.find(c) != text.npos) {
      encoded += c;
    } else {
      encoded += fmt::format("%{:02X}", byte);
    }
  }
  return encoded;
}

std::string UrlDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = 0;
    const char* digits = text.data() + i + 1;
    // Both digits must lie inside the text and both must be read: "%41" gives "A", while "%4G" and
    // a final "%4" are copied as they stand.
    if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
      decoded += static_cast<char>(byte);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

UrlQuery ParseQuery(std::string_view text) {
  UrlQuery query;
  while (!text.empty()) {
    std::string_view value = TakeUntil(text, '&');
    const std::string_view name = TakeUntil(value, '=');
    if (!name.empty()) query.emplace(FormDecode(name), FormDecode(value));
  }
  return query;
}

namespace {

void ParseAddressQuery(std::string_view text, Url::Plus plus, Url& url) {
  const auto decode = plus == Url::Plus::kSpace ? FormDecode : UrlDecode;
  while (!text.empty()) {
    std::string_view value = TakeUntil(text, '&');
    const std::string_view name = TakeUntil(value, '=');
    if (name.empty()) continue;
    auto [at, added] = url.query.emplace(decode(name), decode(value));
    // Names are compared once decoded. "a=1&a=2&a=3" keeps "1" and lists "a" once.
    if (!added && std::ranges::find(url.repeated, at->first) == url.repeated.end()) url.repeated.push_back(at->first);
  }
}

}  // namespace

Url Url::Parse(std::string_view text, Plus plus) {
  Url url;
  // The fragment is cut off first, as it may hold a '?', then the query, as it may hold a ':' or
  // '/'.
  std::string_view query = TakeUntil(text, '#');
  std::string_view rest = TakeUntil(query, '?');
  ParseAddressQuery(query, plus, url);
  // A colon after the first slash belongs to the path, as in "/a:b". With neither present both
  // positions are equal, and there is no scheme.
  if (rest.find(':') < rest.find('/')) {
    for (const unsigned char c : TakeUntil(rest, ':')) url.scheme += static_cast<char>(std::tolower(c));
    if (rest.starts_with("//")) {
      rest.remove_prefix(2);
      url.host = rest.substr(0, rest.find('/'));
      rest.remove_prefix(url.host.size());
    }
  }
  url.path = UrlDecode(rest);
  return url;
}

std::string Url::Query(std::string_view name) const {
  const auto found = query.find(name);
  return found == query.end() ? "" : found->second;
}

}  // namespace tidemates
