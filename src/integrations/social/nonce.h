// One-time values for a sign-in, and the digest under which a provider sees them.
#pragma once

#include <string>
#include <string_view>

namespace tidemates {

namespace NonceGenerator {
// Cryptographically strong. Throws `std::invalid_argument` unless `length` is above 0.
std::string RandomNonceString(int length);
}  // namespace NonceGenerator

namespace HashGenerator {
// 64 lower-case hexadecimal digits.
std::string Sha256(std::string_view text);
}  // namespace HashGenerator

}  // namespace tidemates
