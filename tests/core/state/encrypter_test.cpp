/*
 * Tests the encryption of stored text on two levels. The block cipher is run alone against known
 * keys and answers, and the text format is checked with a fixed sample, a table of sizes, damaged
 * input and wrong phrases. An encrypted text is the Base64 form of a 32-byte salt, a 32-byte
 * vector and the padded 32-byte blocks.
 */
#include "core/state/encrypter.h"

#include <gtest/gtest.h>

#include "core/state/rijndael.h"
#include "engine/base/digest.h"
#include "engine/base/error.h"

namespace tidemates {
namespace {

// Two digits make one byte, so "2b" becomes 43. The text needs 64 digits: a shorter one throws,
// and digits beyond that are ignored.
Rijndael256::Block FromHex(std::string_view hex) {
  Rijndael256::Block block;
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16);
  return block;
}

TEST(Rijndael256, GivesThePublishedAnswers) {
  struct Vector {
    std::string key, plain, cipher;
  };
  const std::string zero(64, '0');
  const Vector vectors[] = {
      // From "The Design of Rijndael".
      {zero, zero, "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
      {zero, "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3",
       "9843e807319c32ad1ea3935ef56a2ba96e4bf19c30e47d88a2b97cbbf2e159e7"},
      // From Gladman's description of the cipher.
      {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
       "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
       "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
  };
  for (const Vector& vector : vectors) {
    const Rijndael256 cipher(FromHex(vector.key));
    Rijndael256::Block block = FromHex(vector.plain);
    cipher.EncryptBlock(block);
    EXPECT_EQ(block, FromHex(vector.cipher));
    // Both calls work in place, so decrypting the block just encrypted has to bring the plain text
    // back.
    cipher.DecryptBlock(block);
    EXPECT_EQ(block, FromHex(vector.plain));
  }
}

// Made by an independent implementation of the format, with the salt 0..31 and the vector 32..63.
TEST(Encrypter, ReadsTheStoredFormat) {
  const std::string stored =
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Px"
      "8EKeJ3mQdv7UZXYmf70npX2HrQFLZoyomh3IsjbKLVHSmdvgrdDtJXjUdrfkHfu7ZYqEUq+s59b86vjaKc4WQ=";
  EXPECT_EQ(Encrypter::DecryptRijndael(stored, "phrase"), R"({"status":{"gems":"35","name":"Zoë"}})");
}

TEST(Encrypter, PadsToWholeBlocksAndSaltsEveryText) {
  // Salt and vector take 64 bytes, and padding is added even to a full block: 31 characters fit
  // one block and give 96, 32 need a second and give 128, and 1000 need 32 blocks, 1024 + 64 =
  // 1088.
  for (const auto& [length, stored_length] : {std::pair{0, 96}, {10, 96}, {31, 96}, {32, 128}, {1000, 1088}}) {
    const std::string text(length, 'x');
    const std::string encrypted = Encrypter::EncryptRijndael(text, "phrase");
    EXPECT_EQ(FromBase64(encrypted)->size(), stored_length);
    EXPECT_EQ(Encrypter::DecryptRijndael(encrypted, "phrase"), text);
    EXPECT_NE(Encrypter::EncryptRijndael(text, "phrase"), encrypted);
  }
}

TEST(Encrypter, RefusesDamagedTexts) {
  const std::string bytes = *FromBase64(Encrypter::EncryptRijndael("{}", "phrase"));
  // In turn: no encrypted text at all, a cut inside the vector, a cut that leaves no block, and a
  // last block one byte short.
  for (const std::string& text : {std::string("{}"), ToBase64(bytes.substr(0, 40)), ToBase64(bytes.substr(0, 64)),
                                  ToBase64(bytes.substr(0, 95))}) {
    EXPECT_THROW(Encrypter::DecryptRijndael(text, "phrase"), DataError) << text;
    EXPECT_FALSE(Encrypter::IsEncryptedFileContent(text, "phrase")) << text;
  }
  // An empty text is not treated as damage: it gives no value instead of throwing.
  EXPECT_EQ(Encrypter::DecryptRijndael("", "phrase"), std::nullopt);
}

// Some eight of these phrases leave good padding by chance.
TEST(Encrypter, NoWrongPhrasePassesForTheRightOne) {
  const std::string encrypted = Encrypter::EncryptRijndael(std::string(100, 'x'), "phrase");
  EXPECT_TRUE(Encrypter::IsEncryptedFileContent(encrypted, "phrase"));
  // A random last byte passes as one byte of padding once in 256 times, and 2000 / 256 is about 8,
  // so padding alone cannot prove the phrase.
  for (int i = 0; i < 2000; ++i) ASSERT_FALSE(Encrypter::IsEncryptedFileContent(encrypted, std::to_string(i)));
}

}  // namespace
}  // namespace tidemates
