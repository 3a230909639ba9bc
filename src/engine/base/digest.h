// Digests and the text forms of bytes.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tidemates {

// Raw bytes.
std::string Md5(std::string_view data);
std::string Sha256(std::string_view data);
// Of all that can be read from the stream, a block at a time.
std::string Sha256(std::istream& stream);

// Lower case.
std::string ToHex(std::string_view bytes);

std::string ToBase64(std::string_view bytes);
// Ignores blanks; nothing when the text is not padded Base64.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace tidemates
