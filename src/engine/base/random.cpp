/*
 * `Int` and `Float` share one generator, which starts from the system's random device until `Seed`
 * restarts it. `SecureBytes` asks OpenSSL instead, so seeding does not affect it.
 */
#include "engine/base/random.h"

#include <openssl/rand.h>

#include <random>
#include <stdexcept>

namespace tidemates::Random {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(std::random_device{}());
  return generator;
}

}  // namespace

void Seed(std::uint64_t seed) { Generator().seed(seed); }

// The distribution includes both ends, hence `high - 1`: `Int(0, 3)` gives 0, 1 or 2.
int Int(int low, int high) { return high > low ? std::uniform_int_distribution(low, high - 1)(Generator()) : low; }

float Float(float low, float high) { return low + (high - low) * std::uniform_real_distribution<float>()(Generator()); }

std::string SecureBytes(std::size_t count) {
  std::string bytes(count, '\0');
  // Anything but 1 means failure, and the zeroed bytes must not pass as random.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("the system has no strong random source");
  }
  return bytes;
}

}  // namespace tidemates::Random
