#pragma once
// crypto: SHA-256 as lower-case hex, of bytes in memory or of a file read in blocks (an
// update packet is checked without holding it twice); HMAC-SHA-256 as lower-case hex and a
// comparison whose time does not depend on where two texts differ (for signatures).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace device::crypto {

std::string sha256Hex(std::string_view bytes);
// Nothing when the file cannot be read.
std::optional<std::string> sha256FileHex(const std::filesystem::path& path);
// Empty when the digest cannot be made.
std::string hmacSha256Hex(std::string_view key, std::string_view bytes);
// True when both texts are the same; texts of one length take the same time however they differ.
bool sameInConstantTime(std::string_view a, std::string_view b);

}  // namespace device::crypto
