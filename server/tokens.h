// ID tokens (JWTs signed with HMAC-SHA-256) and the random texts that name users and sessions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace tidemates::server {

// Unguessable letters and digits.
std::string RandomText(size_t length);
// A SHA-256 digest as text: what is stored in place of a secret.
std::string Fingerprint(std::string_view secret);

std::string SignToken(const Json& claims, std::string_view key);
// The claims of a token that was signed with `key`. Whether it has expired is for the caller to judge.
std::optional<Json> ReadToken(std::string_view token, std::string_view key);

}  // namespace tidemates::server
