/*
 * Makes and checks signed tokens, and produces random texts and digests. SignToken joins the
 * encoded header and claims with a dot and appends their HMAC. ReadToken computes that HMAC again
 * over the same part of the token, and decodes the claims only when both agree. Nothing is kept
 * between calls.
 */
#include "server/tokens.h"

#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/digest.h"
#include "engine/base/random.h"

namespace tidemates::server {
namespace {

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Buffer(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string ToBase64Url(std::string_view bytes) {
  std::string text = ToBase64(bytes);
  std::erase(text, '=');
  std::ranges::replace(text, '+', '-');
  std::ranges::replace(text, '/', '_');
  return text;
}

std::string FromBase64Url(std::string text) {
  std::ranges::replace(text, '-', '+');
  std::ranges::replace(text, '_', '/');
  // Restores the padding that ToBase64Url dropped, up to a multiple of four: 3 characters become
  // 4, and 4 stay 4.
  text.resize((text.size() + 3) / 4 * 4, '=');
  return FromBase64(text).value_or("");
}

std::string Signature(std::string_view text, std::string_view key) {
  // HMAC writes its 32 bytes straight into this text, so it must have its full size beforehand.
  std::string mac(SHA256_DIGEST_LENGTH, '\0');
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(text), text.size(), Buffer(mac), nullptr)) {
    throw std::runtime_error("cannot sign a token");
  }
  return ToBase64Url(mac);
}

}  // namespace

std::string RandomText(size_t length) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  while (text.size() < length) {
    for (const unsigned char byte : Random::SecureBytes(length - text.size())) {
      // 256 is a multiple of 64, so each index is equally likely. 62 and 63 are dropped, not
      // wrapped round, which would favour some letters; the outer loop draws again for what is
      // missing.
      if (const size_t index = byte % 64; index < kAlphabet.size()) text += kAlphabet[index];
    }
  }
  return text;
}

std::string Fingerprint(std::string_view secret) { return ToHex(Sha256(secret)); }

std::string SignToken(const Json& claims, std::string_view key) {
  const std::string text = ToBase64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + ToBase64Url(claims.dump());
  return text + "." + Signature(text, key);
}

std::optional<Json> ReadToken(std::string_view token, std::string_view key) {
  if (std::ranges::count(token, '.') != 2) return std::nullopt;
  // The header has no say in the algorithm: only our own signature counts.
  const std::string_view text = token.substr(0, token.rfind('.'));
  const std::string_view given = token.substr(text.size() + 1);
  const std::string expected = Signature(text, key);
  // CRYPTO_memcmp takes one length for both texts, so the sizes are compared first. Its time does
  // not tell where they differ.
  if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0) {
    return std::nullopt;
  }
  return Json::parse(FromBase64Url(std::string(text.substr(text.find('.') + 1))));
}

}  // namespace tidemates::server
