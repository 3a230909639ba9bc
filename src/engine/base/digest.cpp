/*
 * Computes digests and converts bytes to and from text with OpenSSL. The in-memory digests share
 * one helper, while the stream version feeds a context block by block and gives the same result
 * for the same bytes.
 */
#include "engine/base/digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <istream>
#include <memory>
#include <stdexcept>

namespace tidemates {
namespace {

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* WritableBytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string Digest(const EVP_MD* kind, std::string_view data) {
  std::string digest(EVP_MD_get_size(kind), '\0');
  if (EVP_Digest(data.data(), data.size(), WritableBytes(digest), nullptr, kind, nullptr) != 1) {
    throw std::runtime_error("the digest is not available");
  }
  return digest;
}

}  // namespace

std::string Md5(std::string_view data) { return Digest(EVP_md5(), data); }

std::string Sha256(std::string_view data) { return Digest(EVP_sha256(), data); }

std::string Sha256(std::istream& stream) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // `ok` carries the first failure past the loop, so each OpenSSL error ends in the one throw
  // below.
  bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
  std::string block(1 << 16, '\0');
  // The byte count is tested, not the stream's state, because a short last read sets the fail bit
  // yet still delivers bytes.
  while (ok && stream.read(block.data(), std::ssize(block)).gcount() > 0) {
    ok = EVP_DigestUpdate(context.get(), block.data(), stream.gcount()) == 1;
  }
  std::string digest(EVP_MD_get_size(EVP_sha256()), '\0');
  if (!ok || EVP_DigestFinal_ex(context.get(), WritableBytes(digest), nullptr) != 1) {
    throw std::runtime_error("the digest is not available");
  }
  return digest;
}

std::string ToHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  // The byte must be unsigned: a negative char would shift to a negative index.
  for (const unsigned char byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  return hex;
}

std::string ToBase64(std::string_view bytes) {
  // Each started group of three bytes makes four characters, and one more holds the NUL that
  // `EVP_EncodeBlock` appends: 4 bytes need 8 + 1. The resize then drops the NUL.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(WritableBytes(text), Bytes(bytes), static_cast<int>(bytes.size())));
  return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
  std::string packed(text);
  std::erase_if(packed, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  // Counts from the first '=' to the end, so "QQ==" gives 2. Without one, `min` turns `npos` into
  // the size, which gives 0.
  const std::size_t padding = packed.size() - std::min(packed.find('='), packed.size());
  if (packed.size() % 4 != 0 || padding > 2 || (padding > 0 && !packed.ends_with('='))) return std::nullopt;

  std::string bytes(packed.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(WritableBytes(bytes), Bytes(packed), static_cast<int>(packed.size()));
  if (length != static_cast<int>(bytes.size())) return std::nullopt;
  // The decoder writes padding as zero bytes and counts them, so "QQ==" decodes to 3 bytes, of
  // which 1 is kept.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace tidemates
