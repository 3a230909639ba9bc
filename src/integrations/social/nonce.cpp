#include "integrations/social/nonce.h"

#include <stdexcept>

#include "engine/base/digest.h"
#include "engine/base/random.h"

namespace tidemates {

std::string NonceGenerator::RandomNonceString(int length) {
  // Leaving out "W" makes it 64 characters, so that each is as likely as the next.
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  static_assert(kAlphabet.size() == 64);
  if (length <= 0) throw std::invalid_argument("Length must be greater than zero.");
  std::string nonce = Random::SecureBytes(length);
  for (char& byte : nonce) byte = kAlphabet[static_cast<unsigned char>(byte) % kAlphabet.size()];
  return nonce;
}

std::string HashGenerator::Sha256(std::string_view text) { return ToHex(tidemates::Sha256(text)); }

}  // namespace tidemates
