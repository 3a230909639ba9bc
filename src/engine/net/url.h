// Taking addresses apart and escaping what goes into them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tidemates {

// Percent-encodes every byte but letters, digits, "-._~" and those in `keep`.
std::string UrlEncode(std::string_view text, std::string_view keep = "");
// Undoes percent-encoding; a malformed escape stays as it is.
std::string UrlDecode(std::string_view text);

using UrlQuery = std::map<std::string, std::string, std::less<>>;
// Reads "a=1&b=two+words". The first of a repeated name wins.
UrlQuery ParseQuery(std::string_view text);

struct Url {
  std::string scheme;  // Lower case; empty when the text is only a path.
  std::string host;    // With the port.
  std::string path;    // Decoded.
  // Decoded. The first of a repeated name wins.
  UrlQuery query;
  std::vector<std::string> repeated;  // The names given more than once, each once.

  // How a '+' in the query reads: as a space, as in a form and in the links that open the game, or as itself, as a
  // server reads the address of a request.
  enum class Plus { kSpace, kItself };
  static Url Parse(std::string_view text, Plus plus = Plus::kSpace);
  // The value of a query parameter; empty when absent.
  std::string Query(std::string_view name) const;
};

}  // namespace tidemates
