/*
 * Turns a text into a Base64 message and back, with the cipher working in place on one buffer.
 * Both ways lay an `Envelope` over that buffer, derive the key from the pass phrase and the salt
 * at its front, and run the cipher over what follows the header. `DecryptRijndael` reports
 * failures to its caller, while `TryDecrypt` turns them into an empty result.
 */
#include "core/state/encrypter.h"

#include <openssl/evp.h>

#include <algorithm>
#include <span>

#include "core/state/rijndael.h"
#include "engine/base/digest.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"

namespace tidemates::Encrypter {
namespace {

constexpr std::size_t kBlockSize = Rijndael256::kBlockSize;
constexpr std::size_t kSaltSize = Keysize / 8;
constexpr std::size_t kHeaderSize = kSaltSize + kBlockSize;
constexpr std::size_t kShortestSalt = 8;

// A whole message: the salt, the initialisation vector and the blocks.
class Envelope {
 public:
  // Only a view: the message must outlive the envelope and must not grow or be reassigned
  // meanwhile, so it is built once the buffer is complete.
  explicit Envelope(std::string& message) : bytes_(reinterpret_cast<std::uint8_t*>(message.data()), message.size()) {}

  Rijndael256 Cipher(std::string_view pass_phrase) const {
    Rijndael256::Block key;
    if (PKCS5_PBKDF2_HMAC_SHA1(pass_phrase.data(), static_cast<int>(pass_phrase.size()), bytes_.data(), kSaltSize,
                               DerivationIterations, key.size(), key.data()) != 1) {
      throw DataError("The key could not be derived");
    }
    return Rijndael256(key);
  }

  Rijndael256::Block Iv() const {
    Rijndael256::Block iv;
    std::ranges::copy(bytes_.subspan(kSaltSize, kBlockSize), iv.begin());
    return iv;
  }

  std::span<std::uint8_t> Blocks() const { return bytes_.subspan(kHeaderSize); }

 private:
  std::span<std::uint8_t> bytes_;
};

std::string Decode(std::string_view cipher_text) {
  std::optional<std::string> message = FromBase64(cipher_text);
  if (!message) throw DataError("The encrypted text is not Base64");
  return std::move(*message);
}

std::string Open(std::string message, std::string_view pass_phrase) {
  // The header is two blocks, 64 bytes, so the remainder of the whole message is also that of the
  // cipher text. The shortest message that passes is 96 bytes.
  if (message.size() <= kHeaderSize || message.size() % kBlockSize != 0) {
    throw DataError("The encrypted text is not whole");
  }
  const Envelope envelope(message);
  envelope.Cipher(pass_phrase).DecryptCbc(envelope.Iv(), envelope.Blocks());

  const std::size_t padding = static_cast<std::uint8_t>(message.back());
  // The bound of one block also keeps the subtraction below from wrapping: at 96 bytes with 32 of
  // padding the text is empty.
  if (padding == 0 || padding > kBlockSize || !message.ends_with(std::string(padding, message.back()))) {
    throw DataError("The pass phrase is wrong or the encrypted text is damaged");
  }
  return message.substr(kHeaderSize, message.size() - kHeaderSize - padding);
}

}  // namespace

std::string EncryptRijndael(std::string_view plain_text, std::string_view pass_phrase) {
  // From 1 to 32, never 0: a text of 5 bytes gets 27 bytes of value 27, and one of 32 bytes gets a
  // whole block more.
  const std::size_t padding = kBlockSize - plain_text.size() % kBlockSize;
  std::string message = Generate256BitsOfRandomEntropy();
  message.reserve(kHeaderSize + plain_text.size() + padding);
  message.append(Generate256BitsOfRandomEntropy()).append(plain_text).append(padding, static_cast<char>(padding));

  const Envelope envelope(message);
  envelope.Cipher(pass_phrase).EncryptCbc(envelope.Iv(), envelope.Blocks());
  return ToBase64(message);
}

std::optional<std::string> DecryptRijndael(std::string_view cipher_text, std::string_view pass_phrase) {
  std::string message = Decode(cipher_text);
  if (message.size() < kShortestSalt) {
    Log::Error("The salt of the encrypted text is shorter than eight bytes");
    return std::nullopt;
  }
  return Open(std::move(message), pass_phrase);
}

// Goes straight to `Decode` and `Open`, since `DecryptRijndael` would log an error for a short
// text, and here a text that was never encrypted is ordinary input.
std::optional<std::string> TryDecrypt(std::string_view file_content, std::string_view pass_phrase) {
  try {
    // Under a wrong phrase about one text in 256 still ends in good padding.
    std::string text = Open(Decode(file_content), pass_phrase);
    if (!text.empty() && IsValidUtf8(text)) return text;
    return std::nullopt;
  } catch (const DataError&) {
    return std::nullopt;
  }
}

bool IsEncryptedFileContent(std::string_view file_content, std::string_view pass_phrase) {
  return TryDecrypt(file_content, pass_phrase).has_value();
}

std::string Generate256BitsOfRandomEntropy() { return Random::SecureBytes(Keysize / 8); }

}  // namespace tidemates::Encrypter
