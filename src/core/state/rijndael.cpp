/*
 * Encrypts and decrypts 32-byte blocks in place, singly or chained. The look-up tables of both
 * directions are computed at compile time from field arithmetic, and the constructor expands the
 * key into one schedule per direction. Both directions then run through the same `Transform`,
 * which is told apart only by its `Direction` and the schedule passed in, so a table must always
 * be paired with its own schedule. The block and chaining methods change the caller's bytes but
 * not the object.
 */
#include "core/state/rijndael.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tidemates {
namespace {

using Byte = std::uint8_t;
using Word = std::uint32_t;  // one column of the state; row 0 is the low byte
using SBox = std::array<Byte, 256>;
using State = std::array<Word, 8>;

// The product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr Byte Multiply(Byte a, Byte b) {
  Byte product = 0;
  // Adds up the doublings of `a` that the bits of `b` select. A bit pushed out at the top is
  // folded back as 0x1B: Multiply(0x80, 2) gives 0x1B.
  for (; b != 0; b >>= 1) {
    if ((b & 1) != 0) product ^= a;
    a = static_cast<Byte>((a << 1) ^ ((a & 0x80) != 0 ? 0x1B : 0));
  }
  return product;
}

constexpr SBox MakeSBox() {
  // Zero has no inverse and the walk below never reaches it, so its entry is set here.
  SBox box{0x63};
  // 3 generates the field and 0xF6 is its inverse, so `inverse` stays the inverse of `value`.
  Byte value = 1;
  Byte inverse = 1;
  do {
    // For value 1 the inverse is 1, the rotations combine to 0x1F, and the entry becomes 0x1F ^
    // 0x63 = 0x7C.
    box[value] =
        inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^ std::rotl(inverse, 3) ^ std::rotl(inverse, 4) ^ 0x63;
    value = Multiply(value, 3);
    inverse = Multiply(inverse, 0xF6);
  } while (value != 1);
  return box;
}

constexpr SBox Invert(const SBox& box) {
  SBox inverse{};
  // The box is a permutation, so this fills every entry exactly once.
  for (std::size_t i = 0; i < box.size(); ++i) inverse[box[i]] = static_cast<Byte>(i);
  return inverse;
}

// All that differs between encrypting and decrypting.
struct Direction {
  SBox box;
  std::array<std::array<Word, 256>, 4> mix;  // substitution and column mixing in one look-up, by row
  std::array<std::size_t, 4> shift;          // how far to the right each row takes its byte from
};

constexpr Direction MakeDirection(const SBox& box, std::array<Byte, 4> factors, std::array<std::size_t, 4> shift) {
  Direction direction{.box = box, .mix = {}, .shift = shift};
  for (std::size_t i = 0; i < box.size(); ++i) {
    Word column = 0;
    // With box[0] = 0x63 and the factors 2, 1, 1, 3 the column is 0xA56363C6. The table of row 1
    // holds it rotated by one byte, 0x6363C6A5, because the factors shift round by one place from
    // row to row.
    for (int row = 0; row < 4; ++row) column |= Word{Multiply(box[i], factors[row])} << (8 * row);
    for (int row = 0; row < 4; ++row) direction.mix[row][i] = std::rotl(column, 8 * row);
  }
  return direction;
}

constexpr Direction kForward = MakeDirection(MakeSBox(), {2, 1, 1, 3}, {0, 1, 3, 4});
// Each row's two shifts add up to 0 or 8, a full turn of the eight columns, so this direction puts
// back what the forward one moved.
constexpr Direction kBackward = MakeDirection(Invert(kForward.box), {14, 9, 13, 11}, {0, 7, 5, 4});

constexpr Byte Row(Word column, int row) { return static_cast<Byte>(column >> (8 * row)); }

Word LoadWord(const Byte* bytes) {
  return Word{bytes[0]} | Word{bytes[1]} << 8 | Word{bytes[2]} << 16 | Word{bytes[3]} << 24;
}

Word SubWord(Word word) {
  Word result = 0;
  for (int row = 0; row < 4; ++row) result |= Word{kForward.box[Row(word, row)]} << (8 * row);
  return result;
}

Word UnmixColumn(Word column) {
  Word result = 0;
  // The backward table starts with the inverse substitution. Passing the byte through the forward
  // box first cancels that and leaves the column mixing alone.
  for (int row = 0; row < 4; ++row) result ^= kBackward.mix[row][kForward.box[Row(column, row)]];
  return result;
}

template <const Direction& kDirection>
Byte Shifted(const State& state, std::size_t column, int row) {
  // The index wraps round the state: going forward, row 3 of column 7 comes from column (7 + 4) %
  // 8 = 3.
  return Row(state[(column + kDirection.shift[row]) % state.size()], row);
}

// The columns are a pack so that every index is a constant and the state stays in registers.
template <const Direction& kDirection, std::size_t... kColumn>
State Round(const State& state, const Word* key, std::index_sequence<kColumn...>) {
  // Each new column draws on four old ones, so the result is a fresh state and the old one is not
  // overwritten midway.
  return {(kDirection.mix[0][Shifted<kDirection>(state, kColumn, 0)] ^
           kDirection.mix[1][Shifted<kDirection>(state, kColumn, 1)] ^
           kDirection.mix[2][Shifted<kDirection>(state, kColumn, 2)] ^
           kDirection.mix[3][Shifted<kDirection>(state, kColumn, 3)] ^ key[kColumn])...};
}

template <const Direction& kDirection>
void Transform(std::span<const Word> keys, Rijndael256::BlockView block) {
  State state;
  for (std::size_t column = 0; column < state.size(); ++column) {
    state[column] = LoadWord(&block[4 * column]) ^ keys[column];
  }
  const std::size_t last_key = keys.size() - state.size();
  // The schedule has 120 words, so `last_key` is 112 and this loop runs 13 rounds, from word 8 to
  // word 104.
  for (std::size_t key = state.size(); key < last_key; key += state.size()) {
    state = Round<kDirection>(state, &keys[key], std::make_index_sequence<8>());
  }
  // The last round substitutes and shifts but does not mix columns, so it uses the plain box
  // instead of the `mix` tables.
  for (std::size_t column = 0; column < state.size(); ++column) {
    for (int row = 0; row < 4; ++row) {
      block[4 * column + row] =
          kDirection.box[Shifted<kDirection>(state, column, row)] ^ Row(keys[last_key + column], row);
    }
  }
}

void Xor(Rijndael256::BlockView block, const Rijndael256::Block& mask) {
  for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= mask[i];
}

}  // namespace

Rijndael256::Rijndael256(const Block& key) {
  for (std::size_t i = 0; i < kColumns; ++i) encrypt_keys_[i] = LoadWord(&key[4 * i]);
  Byte round_constant = 1;
  for (std::size_t i = kColumns; i < encrypt_keys_.size(); ++i) {
    Word word = encrypt_keys_[i - 1];
    if (i % kColumns == 0) {
      // Row 0 is the low byte, so rotating right moves row 1 into row 0, and the constant also
      // lands in row 0. The constant doubles in the field: after 0x80 comes 0x1B.
      word = SubWord(std::rotr(word, 8)) ^ round_constant;
      round_constant = Multiply(round_constant, 2);
    } else if (i % kColumns == 4) {
      word = SubWord(word);
    }
    encrypt_keys_[i] = encrypt_keys_[i - kColumns] ^ word;
  }

  // The equivalent inverse cipher: the round keys in reverse, the inner ones unmixed.
  for (std::size_t round = 0; round <= kRounds; ++round) {
    const bool outer = round == 0 || round == kRounds;
    for (std::size_t column = 0; column < kColumns; ++column) {
      const Word word = encrypt_keys_[(kRounds - round) * kColumns + column];
      // A backward round mixes the state before adding its key, so the inner keys must be unmixed
      // in the same way. The first and last keys are added with no mixing after them and stay as
      // they are.
      decrypt_keys_[round * kColumns + column] = outer ? word : UnmixColumn(word);
    }
  }
}

void Rijndael256::EncryptBlock(BlockView block) const { Transform<kForward>(encrypt_keys_, block); }

void Rijndael256::DecryptBlock(BlockView block) const { Transform<kBackward>(decrypt_keys_, block); }

void Rijndael256::EncryptCbc(const Block& iv, std::span<std::uint8_t> data) const {
  Block previous = iv;
  // Only whole blocks are processed, and empty data is left alone.
  for (; data.size() >= kBlockSize; data = data.subspan(kBlockSize)) {
    const BlockView block = data.first<kBlockSize>();
    Xor(block, previous);
    EncryptBlock(block);
    std::ranges::copy(block, previous.begin());
  }
}

void Rijndael256::DecryptCbc(const Block& iv, std::span<std::uint8_t> data) const {
  Block previous = iv;
  for (; data.size() >= kBlockSize; data = data.subspan(kBlockSize)) {
    const BlockView block = data.first<kBlockSize>();
    Block cipher_text;
    // Decryption overwrites the block, but the next block needs its cipher text as the mask, so a
    // copy is taken first.
    std::ranges::copy(block, cipher_text.begin());
    DecryptBlock(block);
    Xor(block, previous);
    previous = cipher_text;
  }
}

}  // namespace tidemates
