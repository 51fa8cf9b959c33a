/*
 * Computes SHA-256 and HMAC-SHA-256 through OpenSSL and writes them as hex. The two plain digests
 * share one path: start makes a context, the caller feeds it bytes, and finish closes it and
 * formats the output. An OpenSSL failure comes back as an empty string or nullopt, so callers must
 * test for that before they compare digests.
 */
#include "platform/device/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <fstream>
#include <memory>

namespace device::crypto {

namespace {

struct DigestDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

// Null when the context cannot be allocated or initialised, so both callers test it before feeding
// data.
Digest start() {
  Digest ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return nullptr;
  return ctx;
}

std::string hexOf(const unsigned char* md, unsigned int n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    // The high half of each byte goes first: 0xAF becomes "af".
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

std::optional<std::string> finish(EVP_MD_CTX* ctx) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(ctx, md.data(), &n) != 1) return std::nullopt;
  return hexOf(md.data(), n);
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
  Digest ctx = start();
  if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) return {};
  return finish(ctx.get()).value_or(std::string());
}

std::optional<std::string> sha256FileHex(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Digest ctx = start();
  if (!ctx) return std::nullopt;
  std::array<char, 1 << 16> block{};
  // The last read comes up short and sets the fail state, so the byte count decides what is
  // hashed: 100000 bytes arrive as 65536, then 34464.
  while (in) {
    in.read(block.data(), block.size());
    const std::streamsize got = in.gcount();
    if (got > 0 && EVP_DigestUpdate(ctx.get(), block.data(), static_cast<std::size_t>(got)) != 1) {
      return std::nullopt;
    }
  }
  // End of file also ends the loop. Only bad() tells a read error from it; without this test a
  // partly read file would still get a digest.
  if (in.bad()) return std::nullopt;
  return finish(ctx.get());
}

std::string hmacSha256Hex(std::string_view key, std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int n = 0;
  // An empty key still needs a valid pointer.
  static constexpr unsigned char kNone = 0;
  const void* k = key.empty() ? static_cast<const void*>(&kNone) : static_cast<const void*>(key.data());
  if (!HMAC(EVP_sha256(), k, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
            bytes.size(), md.data(), &n)) {
    return {};
  }
  return hexOf(md.data(), n);
}

bool sameInConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace device::crypto
