/*
 * Compares dotted versions to offer an update link, and stars out barred words by searching a
 * normalised copy of a name.
 */
#include "server/functions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace tidemates::server {
namespace {

// Missing, non-numeric or overflowing parts stay 0 and parts past the fourth are ignored: "1.10"
// gives {1, 10, 0, 0}, which ranks above "1.9".
std::array<unsigned, 4> VersionNumbers(std::string_view version) {
  std::array<unsigned, 4> numbers{};
  for (unsigned& number : numbers) {
    const std::string_view piece = version.substr(0, version.find('.'));
    std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // The last piece has no dot after it, so the cut is capped at what is left.
    version.remove_prefix(std::min(piece.size() + 1, version.size()));
  }
  return numbers;
}

char PlainLetter(char c) {
  constexpr std::string_view kDisguises = "013457@$";
  constexpr std::string_view kLetters = "oieastas";
  const size_t disguise = kDisguises.find(c);
  return disguise != kDisguises.npos ? kLetters[disguise]
                                     : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Bytes from 0x80 up belong to non-ASCII UTF-8 characters, and count as letters.
bool IsLetter(unsigned char c) { return c >= 0x80 || std::isalpha(c); }

}  // namespace

Json CheckGameVersion(const Json& latest, const std::string& platform, std::string_view version) {
  if (!latest.contains(platform)) return Json::object();
  const Json& release = latest.at(platform);
  if (VersionNumbers(release.value("version", "")) <= VersionNumbers(version)) return Json::object();
  return {{platform, release.value("link", "")}};
}

std::string FilterName(std::string name, std::span<const std::string> barred_words) {
  std::string plain = name;
  std::ranges::transform(plain, plain.begin(), PlainLetter);
  const std::string given = name;
  for (std::string_view word : barred_words) {
    const bool anywhere = word.starts_with('*');
    if (anywhere) word.remove_prefix(1);
    if (word.empty()) continue;
    for (size_t at = plain.find(word); at != plain.npos; at = plain.find(word, at + 1)) {
      const size_t end = at + word.size();
      // Neighbours are judged as typed: with "bad" barred, "bad1" becomes "***1", though `plain`
      // reads "badi".
      const bool alone = (at == 0 || !IsLetter(given[at - 1])) && (end == given.size() || !IsLetter(given[end]));
      if (anywhere || alone) name.replace(at, word.size(), word.size(), '*');
    }
  }
  return name;
}

}  // namespace tidemates::server
