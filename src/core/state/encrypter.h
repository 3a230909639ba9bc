// Pass-phrase encryption of the player's local files.
//
// An encrypted text is the Base64 of a 32-byte salt, a 32-byte initialisation vector and the cipher text: Rijndael with
// a 256-bit block in CBC mode with PKCS #7 padding, under a key from PBKDF2 with HMAC-SHA1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidemates::Encrypter {

inline constexpr int Keysize = 256;  // bits
inline constexpr int DerivationIterations = 14;

std::string EncryptRijndael(std::string_view plain_text, std::string_view pass_phrase);

// Logs and gives nothing for a text too short to hold a salt. Throws `DataError` for any other damage or a wrong
// phrase.
std::optional<std::string> DecryptRijndael(std::string_view cipher_text, std::string_view pass_phrase);

// For a text of unknown kind: its decryption when that is UTF-8 and not empty. Never throws or logs.
std::optional<std::string> TryDecrypt(std::string_view file_content, std::string_view pass_phrase);
bool IsEncryptedFileContent(std::string_view file_content, std::string_view pass_phrase);

// 32 bytes.
std::string Generate256BitsOfRandomEntropy();

}  // namespace tidemates::Encrypter
