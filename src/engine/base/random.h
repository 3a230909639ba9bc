// Chance. Play draws from one seedable generator; secrets never do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tidemates::Random {

// Makes the draws that follow repeatable.
void Seed(std::uint64_t seed);

// From `low` up to but not including `high`; `low` when the range is empty.
int Int(int low, int high);
float Float(float low = 0, float high = 1);

// Cryptographically strong, whatever the seed.
std::string SecureBytes(std::size_t count);

}  // namespace tidemates::Random
