// The Rijndael block cipher with a 256-bit block and a 256-bit key. AES fixes the block at 128 bits, so OpenSSL cannot
// read the game's files and this one cipher is our own. It is table driven and not constant time: it keeps local files
// from casual editing and must not be used against a remote peer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tidemates {

class Rijndael256 {
 public:
  static constexpr std::size_t kBlockSize = 32;
  using Block = std::array<std::uint8_t, kBlockSize>;
  using BlockView = std::span<std::uint8_t, kBlockSize>;

  explicit Rijndael256(const Block& key);

  void EncryptBlock(BlockView block) const;
  void DecryptBlock(BlockView block) const;

  // Cipher block chaining, in place. The size of `data` is a multiple of kBlockSize.
  void EncryptCbc(const Block& iv, std::span<std::uint8_t> data) const;
  void DecryptCbc(const Block& iv, std::span<std::uint8_t> data) const;

 private:
  static constexpr std::size_t kColumns = 8;
  static constexpr std::size_t kRounds = 14;
  using Schedule = std::array<std::uint32_t, kColumns*(kRounds + 1)>;

  Schedule encrypt_keys_{};
  Schedule decrypt_keys_{};
};

}  // namespace tidemates
